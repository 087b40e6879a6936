/*
 * Checks the one-line result text that DailyShare::text builds from a game's settings and its
 * GameReview. Each row of text_data gives the words of a finished game with who said them, and
 * text() tallies those words into a review before it asks for the line. The date is the same in
 * all rows, so the rows differ in the replay and archive marks, the hint count and the words.
 */
#include "DailyShare.h"
#include "GameReview.h"

#include <QtTest>

// The "words" column holds this type, and QTest keeps table cells through Qt's meta-type system.
Q_DECLARE_METATYPE(QList<SaidWord>)

// The text a player shares after the word of the day: the result, the rank
// and the hints, and never a word of the game.
class TestDailyShare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
};

void TestDailyShare::text_data()
{
    QTest::addColumn<bool>("replay");
    QTest::addColumn<bool>("archive");
    // -1 leaves the hints out of the text, 0 gives "без подсказок", and a positive number is
    // written out.
    QTest::addColumn<int>("hints");
    QTest::addColumn<QList<SaidWord>>("words");
    QTest::addColumn<QString>("expected");
    // The three helpers mark a word as said by the player, said by the computer, or left unsaid.
    const auto p = [](const char *w) { return SaidWord{QString::fromUtf8(w), Speaker::Player}; };
    const auto c = [](const char *w) { return SaidWord{QString::fromUtf8(w), Speaker::Computer}; };
    const auto n = [](const char *w) { return SaidWord{QString::fromUtf8(w), Speaker::Nobody}; };

    // 9 of 16 points: the top of the ladder.
    QTest::newRow("a win, no hints kept")
        << false << false << -1 << QList<SaidWord>{p("корова"), c("вода"), p("сок"), n("рак")}
        << "Кронслов · слово дня 19.12.2026 · я 9 : 4 компьютер · мои слова: 2 из 4, самое "
           "длинное — 6 букв · ранг: Гений";
    // 4 of 13: Эрудит from 20 %.
    QTest::newRow("a replay, the longest of four letters, no hint")
        << true << false << 0 << QList<SaidWord>{c("корова"), p("вода"), n("рак")}
        << "Кронслов · слово дня 19.12.2026 (повтор) · я 4 : 6 компьютер · мои слова: 1 из 3, "
           "самое длинное — 4 буквы · ранг: Эрудит · без подсказок";
    // 3 of 37, 8.1 %: Знаток from 7 %.
    QTest::newRow("from the archive, two hints")
        << false << true << 2
        << QList<SaidWord>{p("сок"), c("корова"), n("водопровод"), n("переворот"), n("сковорода")}
        << "Кронслов · слово дня 19.12.2026 (из архива) · я 3 : 6 компьютер · мои слова: 1 из 5, "
           "самое длинное — 3 буквы · ранг: Знаток · подсказок: 2";
    // 0 of 7 points. With no player's word there is no length to give, so the whole "самое
    // длинное" part is absent.
    QTest::newRow("no word of the player's: no longest, the lowest rank")
        << false << false << 1 << QList<SaidWord>{c("вода"), n("сок")}
        << "Кронслов · слово дня 19.12.2026 · я 0 : 4 компьютер · мои слова: 0 из 2 · ранг: "
           "Новичок · подсказок: 1";
}

void TestDailyShare::text()
{
    QFETCH(bool, replay);
    QFETCH(bool, archive);
    QFETCH(int, hints);
    QFETCH(QList<SaidWord>, words);
    QFETCH(QString, expected);
    GameReview review;
    review.started = true;
    review.over = true;
    review.words = words;
    for (const SaidWord &w : words) {
        // One point a letter: "корова" adds 6. Unsaid words are tallied too, because the rank is a
        // share of all the points.
        GameReview::Tally &tally = w.speaker == Speaker::Player     ? review.player
                                   : w.speaker == Speaker::Computer ? review.computer
                                                                    : review.unsaid;
        ++tally.words;
        tally.points += w.text.size();
    }
    const QString text = DailyShare::text({QDate(2026, 12, 19), replay, archive, hints}, review);
    QCOMPARE(text, expected);
    // Unsaid words must stay hidden as well. A new row must not use a word that occurs in the
    // fixed wording, such as "слово", or this fails on a correct text.
    for (const SaidWord &w : words)
        QVERIFY2(!text.contains(w.text, Qt::CaseInsensitive), qPrintable(w.text));
}

QTEST_GUILESS_MAIN(TestDailyShare)
#include "tst_dailyshare.moc"
