// The hard level's counts, made a part of the words at a time, against a
// word-by-word count with LetterFit::fits: parts of every size, words read
// by a load and added after it, words taken out, anagrams of a main word and
// the main word itself in another case, letters no stored word has.
#include "Dictionary.h"
#include "LetterFit.h"
#include "LetterTrie.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Words of a small alphabet, so that anagrams and duplicates are common.
QStringList randomWords(QRandomGenerator &rng, int count)
{
    static const QString letters = QStringLiteral("аоеклмнртсАОКЁё");
    QStringList words;
    for (int i = 0; i < count; ++i) {
        QString w;
        const int length = 2 + rng.bounded(6);
        for (int k = 0; k < length; ++k)
            w += letters.at(rng.bounded(int(letters.size())));
        words.append(w);
    }
    return words;
}

// A dictionary loaded from `loaded`, then given `added` and without `removed`.
Dictionary makeDictionary(const QStringList &loaded, const QStringList &added,
                          const QStringList &removed)
{
    Dictionary d;
    d.load(
        [&loaded](const std::function<void(QStringView)> &each, const DataFile::SizeHint &) {
            for (const QString &w : loaded)
                each(w);
            DataFile::ReadResult read;
            read.ok = true;
            return read;
        },
        QStringLiteral("words.dat"));
    for (const QString &w : added)
        d.addToTable(w);
    for (const QString &w : removed)
        d.removeFromTable(w);
    return d;
}

qint64 countByHand(const Dictionary &d, const QString &mainWord)
{
    qint64 count = 0;
    for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
        for (qsizetype slot = 1; slot <= d.wordCount(length); ++slot)
            count += LetterFit::fits(mainWord, d.words(slot, length));
    }
    return count;
}

} // namespace

class TestLetterTrie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsEqualAWordByWordCount_data()
    {
        QTest::addColumn<int>("partWords");
        QTest::addColumn<bool>("changedAfterLoad");
        for (const int part : {1, 2, 3, 7, 64, int(LetterTrie::PartWords)}) {
            QTest::addRow("parts of %d, as loaded", part) << part << false;
            QTest::addRow("parts of %d, added and removed", part) << part << true;
        }
    }

    void countsEqualAWordByWordCount()
    {
        QFETCH(int, partWords);
        QFETCH(bool, changedAfterLoad);
        QRandomGenerator rng(44);
        QStringList loaded = randomWords(rng, 400);
        loaded << QStringLiteral("кот") << QStringLiteral("КОТ") << QStringLiteral("ток")
               << QStringLiteral("кот") << QStringLiteral("straße");
        QStringList added, removed;
        if (changedAfterLoad) {
            added = randomWords(rng, 60) << QStringLiteral("отк");
            removed << loaded.at(3) << loaded.at(10) << QStringLiteral("кот");
        }
        const Dictionary d = makeDictionary(loaded, added, removed);

        QStringList mainWords = randomWords(rng, 40);
        mainWords << QStringLiteral("Кот") << QStringLiteral("ток") << QStringLiteral("коты")
                  << QStringLiteral("кот№") << QStringLiteral("STRASSE")
                  << QStringLiteral("кот"); // twice in the list
        mainWords << loaded.first(20) << added;

        const std::vector<std::int64_t> counts = LetterTrie::countEach(
            d.countable(), mainWords, [] { return false; }, partWords);
        QCOMPARE(counts.size(), std::size_t(mainWords.size()));
        for (qsizetype i = 0; i < mainWords.size(); ++i) {
            QCOMPARE(counts[std::size_t(i)], countByHand(d, mainWords.at(i)));
            QCOMPARE(qint64(d.countFits(mainWords.at(i))), countByHand(d, mainWords.at(i)));
        }
    }

    // What was taken for the counting stays as it was while the dictionary
    // goes on: words added and taken out after it change nothing there.
    void takenWordsStayAsTheyWere()
    {
        QRandomGenerator rng(1251);
        const QStringList loaded = randomWords(rng, 300);
        Dictionary d = makeDictionary(loaded, {}, {});
        const Dictionary before = d;
        const CountableWords taken = d.countable();
        for (const QString &w : randomWords(rng, 2000))
            d.addToTable(w);
        for (qsizetype i = 0; i < 50; ++i)
            d.removeFromTable(loaded.at(i));

        const QStringList mainWords = randomWords(rng, 30) << loaded.first(10);
        const std::vector<std::int64_t> counts = LetterTrie::countEach(
            taken, mainWords, [] { return false; }, 16);
        for (qsizetype i = 0; i < mainWords.size(); ++i)
            QCOMPARE(counts[std::size_t(i)], countByHand(before, mainWords.at(i)));
        QCOMPARE(before.contentKey(), taken.key);
    }

    void stoppedGivesNoCounts()
    {
        QRandomGenerator rng(7);
        const Dictionary d = makeDictionary(randomWords(rng, 100), {}, {});
        QVERIFY(LetterTrie::countEach(d.countable(), {QStringLiteral("кот")}, [] {
                    return true;
                }).empty());
    }
};

QTEST_GUILESS_MAIN(TestLetterTrie)
#include "tst_letter_trie.moc"
