// The hint's choice of word, its next letter while the word stays open, and
// a new word once it is said.
#include "GameHint.h"
#include "GameReview.h"

#include <QtTest>

namespace {

// A review as the game builds it: longest first, the dictionary's order
// within a length; `said` maps a word to its speaker.
GameReview reviewOf(const QStringList &words, const QHash<QString, Speaker> &said = {})
{
    GameReview review;
    QStringList sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &w : sorted)
        review.words.append({w, said.value(w, Speaker::Nobody)});
    return review;
}

} // namespace

class TestGameHint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QString>("hinted");
        // Five-letter words are the most; the first of them in the
        // dictionary's order, the commonest.
        QTest::newRow("the length with most words left")
            << QStringList{"кот", "ток", "рот", "сорт", "слово", "колос", "сокол", "словарь"}
            << QStringList{} << "слово";
        QTest::newRow("a said word is passed over")
            << QStringList{"кот", "сорт", "слово", "колос", "сокол"} << QStringList{"слово"}
            << "колос";
        QTest::newRow("a tie goes to the longer")
            << QStringList{"сорт", "торс", "слово", "колос"} << QStringList{} << "слово";
        QTest::newRow("short words only when nothing longer is left")
            << QStringList{"кот", "ток", "сорт"} << QStringList{"сорт"} << "кот";
        QTest::newRow("nothing left") << QStringList{"кот"} << QStringList{"кот"} << "";
    }
    void choice()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, said);
        QFETCH(QString, hinted);
        QHash<QString, Speaker> speakers;
        for (const QString &w : said)
            speakers.insert(w, Speaker::Player);
        const GameHint hint = GameHint::next(reviewOf(words, speakers), {});
        QCOMPARE(hint.word, hinted);
        QCOMPARE(hint.lettersShown, hinted.isEmpty() ? 0 : 1);
    }

    // Asked again for an open word: one more letter, never the whole word;
    // once the word is said (by either side), a new word from its first letter.
    void secondLetterThenANewWord()
    {
        const QStringList words{"кот", "слово", "колос", "сокол"};
        GameHint hint = GameHint::next(reviewOf(words), {});
        QCOMPARE(hint.word, QStringLiteral("слово"));
        QCOMPARE(hint.text(), QStringLiteral("Подсказка: 5 букв, на «С»"));
        hint = GameHint::next(reviewOf(words), hint);
        QCOMPARE(hint.lettersShown, 2);
        QCOMPARE(hint.text(), QStringLiteral("Подсказка: 5 букв, на «СЛ»"));
        for (int i = 0; i < 10; ++i)
            hint = GameHint::next(reviewOf(words), hint);
        QCOMPARE(hint.lettersShown, 4);

        hint = GameHint::next(reviewOf(words, {{"слово", Speaker::Computer}}), hint);
        QCOMPARE(hint.word, QStringLiteral("колос"));
        QCOMPARE(hint.lettersShown, 1);
    }

    void textOfLengths_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::newRow("21") << QString(21, u'а') << "Подсказка: 21 буква, на «А»";
        QTest::newRow("3") << QString(3, u'а') << "Подсказка: 3 буквы, на «А»";
        QTest::newRow("11") << QString(11, u'а') << "Подсказка: 11 букв, на «А»";
        QTest::newRow("nothing") << QString() << "Подсказать нечего: все слова сказаны";
    }
    void textOfLengths()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QCOMPARE((GameHint{word, word.isEmpty() ? 0 : 1}.text()), text);
    }
};

QTEST_APPLESS_MAIN(TestGameHint)
#include "tst_gamehint.moc"
