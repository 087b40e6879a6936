#include "DailyShare.h"
#include "GameReview.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<SaidWord>)

// The text a player shares after the word of the day.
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
    QTest::addColumn<QList<SaidWord>>("words");
    QTest::addColumn<QString>("expected");
    const auto p = [](const char *w) { return SaidWord{QString::fromUtf8(w), Speaker::Player}; };
    const auto c = [](const char *w) { return SaidWord{QString::fromUtf8(w), Speaker::Computer}; };
    const auto n = [](const char *w) { return SaidWord{QString::fromUtf8(w), Speaker::Nobody}; };

    QTest::newRow("a win") << false << QList<SaidWord>{p("корова"), c("вода"), p("сок"), n("рак")}
                           << "Кронслов · слово дня 19.12.2026 · я 9 : 4 компьютер · мои слова: 2 "
                              "из 4, самое длинное — 6 букв";
    QTest::newRow("a replay, the longest of four letters")
        << true << QList<SaidWord>{c("корова"), p("вода"), n("рак")}
        << "Кронслов · слово дня 19.12.2026 (повтор) · я 4 : 6 компьютер · мои слова: 1 из 3, "
           "самое длинное — 4 буквы";
    QTest::newRow("no word of the player's: no longest")
        << false << QList<SaidWord>{c("вода"), n("сок")}
        << "Кронслов · слово дня 19.12.2026 · я 0 : 4 компьютер · мои слова: 0 из 2";
}

void TestDailyShare::text()
{
    QFETCH(bool, replay);
    QFETCH(QList<SaidWord>, words);
    QFETCH(QString, expected);
    GameReview review;
    review.started = true;
    review.over = true;
    review.words = words;
    for (const SaidWord &w : words) {
        GameReview::Tally &tally = w.speaker == Speaker::Player     ? review.player
                                   : w.speaker == Speaker::Computer ? review.computer
                                                                    : review.unsaid;
        ++tally.words;
        tally.points += w.text.size();
    }
    const QString text = DailyShare::text(QDate(2026, 12, 19), replay, review);
    QCOMPARE(text, expected);
    for (const SaidWord &w : words)
        QVERIFY2(!text.contains(w.text, Qt::CaseInsensitive), qPrintable(w.text));
}

QTEST_GUILESS_MAIN(TestDailyShare)
#include "tst_dailyshare.moc"
