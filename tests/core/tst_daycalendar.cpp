// The day streaks across gaps and repeats, and the time to the next word of
// the day around midnight and across a change of the clock.
#include "DayStreak.h"
#include "NextWordCountdown.h"

#include <QTimeZone>
#include <QtTest>

// The current day and time are passed in as arguments, so the results do not depend on when the
// tests run. Each data slot fills the table for the slot of the same name without "_data".
class TestDayCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void streak_data()
    {
        QTest::addColumn<QList<int>>("days"); // days after 1 December 2026
        QTest::addColumn<int>("today");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("longest");
        QTest::newRow("none") << QList<int>{} << 10 << 0 << 0;
        QTest::newRow("today alone") << QList<int>{10} << 10 << 1 << 1;
        // Day 10 has no game yet, but the run that ended on day 9 still counts as 3.
        QTest::newRow("up to yesterday: today's game may yet come")
            << QList<int>{7, 8, 9} << 10 << 3 << 3;
        // Day 9 was missed and day 10 not played: the current streak falls to 0, while the longest
        // keeps the 3 days.
        QTest::newRow("a day missed ends it") << QList<int>{6, 7, 8} << 10 << 0 << 3;
        // Days 1 to 4 make the longest run, 4; days 7 and 8 make the current one, 2.
        QTest::newRow("a gap, then a new run") << QList<int>{1, 2, 3, 4, 7, 8} << 8 << 2 << 4;
        QTest::newRow("a day played twice counts once") << QList<int>{8, 8, 9, 9} << 9 << 2 << 2;
        QTest::newRow("out of order") << QList<int>{9, 7, 8} << 9 << 3 << 3;
        // The offsets are 30 and 31 December, then 1 and 2 January, so the run crosses the year as
        // well.
        QTest::newRow("across the month's end") << QList<int>{29, 30, 31, 32} << 32 << 4 << 4;
        // The run is counted whole, with day 11 in it, though today is day 10.
        QTest::newRow("a day after today, from a clock set back")
            << QList<int>{9, 10, 11} << 10 << 3 << 3;
    }
    void streak()
    {
        QFETCH(QList<int>, days);
        QFETCH(int, today);
        QFETCH(int, current);
        QFETCH(int, longest);
        const QDate first(2026, 12, 1);
        QList<QDate> dates;
        for (int d : days)
            dates << first.addDays(d);
        const DayStreak s = DayStreak::of(dates, first.addDays(today));
        QCOMPARE(s.current, current);
        QCOMPARE(s.longest, longest);
    }

    void countdown_data()
    {
        // The zone goes in by name beside the moment, so that the test can look it up and skip the
        // row if the system lacks it.
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        const QTimeZone moscow("Europe/Moscow");
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("noon") << "Europe/Moscow"
                              << QDateTime(QDate(2026, 12, 19), QTime(12, 0), moscow)
                              << qint64(12 * 3600) << "Новое слово дня через 12 ч 00 мин";
        // In the last minute the text counts seconds instead of hours and minutes.
        QTest::newRow("a second before midnight")
            << "Europe/Moscow" << QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59), moscow)
            << qint64(1) << "Новое слово дня через 1 с";
        // Midnight already belongs to the new day, so the wait is 24 hours and not 0.
        QTest::newRow("midnight: a whole day")
            << "Europe/Moscow" << QDateTime(QDate(2026, 12, 20), QTime(0, 0), moscow)
            << qint64(24 * 3600) << "Новое слово дня через 24 ч 00 мин";
        // From 22:52:30 to midnight is 1 h 7 min 30 s. The seconds stay exact, 4050, while the
        // text rounds up to 1 h 08 min.
        QTest::newRow("minutes rounded up")
            << "Europe/Moscow" << QDateTime(QDate(2026, 12, 19), QTime(22, 52, 30), moscow)
            << qint64(3600 + 7 * 60 + 30) << "Новое слово дня через 1 ч 08 мин";
        // The clocks go forward at 2:00 on 29 March: that day has 23 hours.
        QTest::newRow("the spring day of 23 hours")
            << "Europe/Berlin" << QDateTime(QDate(2026, 3, 29), QTime(0, 30), berlin)
            << qint64(22 * 3600 + 1800) << "Новое слово дня через 22 ч 30 мин";
        // And back at 3:00 on 25 October: 25 hours.
        QTest::newRow("the autumn day of 25 hours")
            << "Europe/Berlin" << QDateTime(QDate(2026, 10, 25), QTime(0, 30), berlin)
            << qint64(24 * 3600 + 1800) << "Новое слово дня через 24 ч 30 мин";
    }
    void countdown()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // Without the zone's data the row's moment could not be built properly, and a failure
        // would say nothing about the countdown.
        if (!QTimeZone(zone.toUtf8()).isValid())
            QSKIP("no time zone data for this zone");
        QCOMPARE(NextWordCountdown::secondsLeft(now), seconds);
        QCOMPARE(NextWordCountdown::text(now), text);
    }

    // A window that shows the countdown wakes when its text changes, and
    // not before: the wait ends on the first moment of the new text.
    void countdownWakes_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("now");
        // This is an upper bound, not the exact wait: 60000 ms while the text shows minutes, 1000
        // ms once it shows seconds.
        QTest::addColumn<qint64>("most"); // the longest the text may stay
        const QTimeZone moscow("Europe/Moscow");
        const QTimeZone berlin("Europe/Berlin");
        const QDate day(2026, 12, 19);
        const auto at = [&](int h, int m, int s, int ms) {
            return QDateTime(day, QTime(h, m, s, ms), moscow);
        };
        QTest::newRow("noon, on the minute") << "Europe/Moscow" << at(12, 0, 0, 0) << qint64(60000);
        QTest::newRow("mid-minute, mid-second")
            << "Europe/Moscow" << at(22, 52, 30, 250) << qint64(60000);
        // 90 seconds are left, so the text still counts in minutes and the minute bound applies.
        QTest::newRow("a minute and a half before midnight")
            << "Europe/Moscow" << at(23, 58, 30, 0) << qint64(60000);
        // With exactly 60 seconds left the bound is already one second.
        QTest::newRow("the last minute's first second")
            << "Europe/Moscow" << at(23, 59, 0, 0) << qint64(1000);
        QTest::newRow("the last minute, mid-second")
            << "Europe/Moscow" << at(23, 59, 30, 400) << qint64(1000);
        QTest::newRow("half a second before midnight")
            << "Europe/Moscow" << at(23, 59, 59, 500) << qint64(1000);
        QTest::newRow("the first moment of the day")
            << "Europe/Moscow" << QDateTime(day.addDays(1), QTime(0, 0), moscow) << qint64(60000);
        // 2:30:10 comes twice that night, an hour apart. Whichever of the two is meant, the text
        // still changes within a minute.
        QTest::newRow("the hour the autumn clock repeats")
            << "Europe/Berlin" << QDateTime(QDate(2026, 10, 25), QTime(2, 30, 10, 5), berlin)
            << qint64(60000);
    }
    void countdownWakes()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, now);
        QFETCH(qint64, most);
        if (!QTimeZone(zone.toUtf8()).isValid())
            QSKIP("no time zone data for this zone");
        const qint64 wait = NextWordCountdown::msecsToChange(now);
        // A wait of 0 would make a window that sleeps for this time wake again at once, without
        // end.
        QVERIFY2(wait >= 1 && wait <= most, qPrintable(QString::number(wait)));
        const QString shown = NextWordCountdown::text(now);
        // These two checks pin the wait to the millisecond: one before its end the old text still
        // stands, and at its end the text is another. A wait that is too long fails the first, one
        // that is too short the second.
        QCOMPARE(NextWordCountdown::text(now.addMSecs(wait - 1)), shown);
        QVERIFY(NextWordCountdown::text(now.addMSecs(wait)) != shown);
    }
};

// No application object is created, so a test added here cannot count on an event loop.
QTEST_APPLESS_MAIN(TestDayCalendar)
#include "tst_daycalendar.moc"
