#include "DailyWord.h"
#include "DataFile.h"

#include <QDir>
#include <QSet>
#include <QtTest>

namespace {

// A list of its own, so that the table holds while the delivered list
// changes: five words, an empty entry and a repeated one, which the rule
// skips.
const QStringList kEntries = {"кронслов", "водопровод", "",        "переполох",
                              "кронслов", "сковорода",  "мотоцикл"};

// The words of the N days from `first`, N the number of words.
QStringList wordsOfDays(const QDate &first, const QStringList &entries)
{
    const qsizetype n = DailyWord::distinctWords(entries).size();
    QStringList days;
    for (qsizetype d = 0; d < n; ++d)
        days << DailyWord::wordOf(first.addDays(d), entries);
    return days;
}

} // namespace

// The word of the day: a public rule, the same everywhere.
class TestDailyWord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatorIsSplitMix64();
    void wordOfDate_data();
    void wordOfDate();
    void everyCycleGivesEveryWordOnce_data();
    void everyCycleGivesEveryWordOnce();
    void deliveredListVisitedOnceBeforeRepeating();
    void noWordWithoutEntries();
};

void TestDailyWord::generatorIsSplitMix64()
{
    // The published outputs of SplitMix64 from the state 0.
    quint64 state = 0;
    QCOMPARE(DailyWord::splitMix64(state), 0xE220A8397B1DCDAFULL);
    QCOMPARE(DailyWord::splitMix64(state), 0x6E789E6AA1B965F4ULL);
    QCOMPARE(DailyWord::splitMix64(state), 0x06C45D188009454FULL);
}

void TestDailyWord::wordOfDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("word");
    // Worked out from the rule by a separate implementation: N = 5.
    QTest::newRow("the epoch, cycle 0 place 0") << QDate(2026, 1, 1) << "водопровод";
    QTest::newRow("cycle 0 place 1") << QDate(2026, 1, 2) << "сковорода";
    QTest::newRow("cycle 0, last place") << QDate(2026, 1, 5) << "переполох";
    QTest::newRow("cycle 1 place 0") << QDate(2026, 1, 6) << "переполох";
    QTest::newRow("19.12.2026, cycle 70 place 2") << QDate(2026, 12, 19) << "водопровод";
    QTest::newRow("the day before the epoch, cycle -1") << QDate(2025, 12, 31) << "кронслов";
    QTest::newRow("29.02.2000, cycle -1888") << QDate(2000, 2, 29) << "мотоцикл";
    QTest::newRow("01.03.2100, cycle 5417") << QDate(2100, 3, 1) << "мотоцикл";
}

void TestDailyWord::wordOfDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, word);
    QCOMPARE(DailyWord::wordOf(date, kEntries), word);
    // The entries as the rule counts them.
    QCOMPARE(DailyWord::distinctWords(kEntries),
             (QStringList{"кронслов", "водопровод", "переполох", "сковорода", "мотоцикл"}));
}

void TestDailyWord::everyCycleGivesEveryWordOnce_data()
{
    QTest::addColumn<QDate>("first");
    QTest::newRow("cycle 0") << DailyWord::epoch();
    QTest::newRow("cycle 1") << DailyWord::epoch().addDays(5);
    QTest::newRow("cycle -1") << DailyWord::epoch().addDays(-5);
    QTest::newRow("cycle 70") << DailyWord::epoch().addDays(350);
}

void TestDailyWord::everyCycleGivesEveryWordOnce()
{
    QFETCH(QDate, first);
    QStringList days = wordsOfDays(first, kEntries);
    days.sort();
    QStringList words = DailyWord::distinctWords(kEntries);
    words.sort();
    QCOMPARE(days, words);
}

void TestDailyWord::deliveredListVisitedOnceBeforeRepeating()
{
    const DataFile::ReadResult read =
        DataFile::readItems(QDir(QStringLiteral(KRONSLOV_DATA_DIR)).filePath("mwords.dat"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QStringList words = DailyWord::distinctWords(read.items);
    const qint64 n = words.size();
    QVERIFY(n > 1);
    // The cycle of today and the first one: N days, N different words, all of them.
    const qint64 today = DailyWord::dayNumber(QDate::currentDate());
    const qint64 todaysCycleStart = today - (today % n + n) % n;
    for (const qint64 start : {qint64(0), todaysCycleStart}) {
        const QStringList days = wordsOfDays(DailyWord::epoch().addDays(start), read.items);
        const QSet<QString> seen(days.cbegin(), days.cend());
        QCOMPARE(seen.size(), n);
        QCOMPARE(seen, QSet<QString>(words.cbegin(), words.cend()));
        // The next day begins the next cycle, whose order is another.
        const QString next = DailyWord::wordOf(DailyWord::epoch().addDays(start + n), read.items);
        QVERIFY(seen.contains(next));
        QVERIFY(DailyWord::cycleOrder(start / n, n) != DailyWord::cycleOrder(start / n + 1, n));
    }
}

void TestDailyWord::noWordWithoutEntries()
{
    QCOMPARE(DailyWord::wordOf(QDate(2026, 12, 19), {}), QString());
    QCOMPARE(DailyWord::wordOf(QDate(2026, 12, 19), {"", ""}), QString());
    QCOMPARE(DailyWord::wordOf(QDate(), kEntries), QString());
    // One word is every day's.
    QCOMPARE(DailyWord::wordOf(QDate(1999, 7, 3), {"кронслов"}), QStringLiteral("кронслов"));
}

QTEST_GUILESS_MAIN(TestDailyWord)
#include "tst_dailyword.moc"
