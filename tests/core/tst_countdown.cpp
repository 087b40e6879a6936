#include "GameFixture.h"
#include "TimeText.h"

#include <QTest>

namespace {

// Words the computer can answer a run-out with, for the main word ПОРТ.
QStringList answers(int count)
{
    const QStringList all = {QStringLiteral("рот"), QStringLiteral("топ"), QStringLiteral("тор"),
                             QStringLiteral("пот"), QStringLiteral("опт"), QStringLiteral("от"),
                             QStringLiteral("по"),  QStringLiteral("то")};
    return all.mid(0, count);
}

// What one tick did, as "tick: cue N ... BTime=T ... end"; ticks that did
// nothing are left out.
QStringList runTicks(GameFixture &f, int ticks)
{
    QStringList events;
    for (int tick = 1; tick <= ticks; ++tick) {
        f.display.log.clear();
        const bool wasOn = f.game->state().gameOn;
        f.game->countdownTick();
        QStringList parts;
        for (const QString &entry : f.display.log) {
            if (entry.startsWith(QStringLiteral("cue ")) ||
                entry.startsWith(QStringLiteral("BTime=")))
                parts << entry;
        }
        if (wasOn && !f.game->state().gameOn)
            parts << QStringLiteral("end");
        if (!parts.isEmpty())
            events << QString::number(tick) + QStringLiteral(": ") + parts.join(u' ');
    }
    return events;
}

} // namespace

class TestCountdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("words"); // run-outs the computer can answer
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("5 s") << "5" << 3 << 53
                             << QStringList{"1: cue 2 BTime=5",  "11: cue 2 BTime=4",
                                            "21: cue 2 BTime=3", "31: cue 2 BTime=2",
                                            "41: cue 2 BTime=1", "51: cue 3",
                                            "52: cue 2 BTime=5"};
        QTest::newRow("3 s") << "3" << 3 << 32
                             << QStringList{"1: cue 2 BTime=3", "10: cue 2 BTime=2",
                                            "20: cue 2 BTime=1", "30: cue 3", "31: cue 2 BTime=3"};
        QTest::newRow("2.5 s") << "2.5" << 3 << 31
                               << QStringList{"5: cue 2 BTime=2", "15: cue 2 BTime=1",
                                              "25: cue 3 cue 2 BTime=3", "30: cue 2 BTime=2"};
        // 0.1 - 0.1 is exactly 0, not yet a run-out.
        QTest::newRow("0.1 s") << "0.1" << 1 << 8 << QStringList{"2: cue 3", "4: cue 3 cue 1 end"};
        QTest::newRow("0.05 s, every tick")
            << "0.05" << 2 << 6 << QStringList{"1: cue 3", "2: cue 3", "3: cue 3 cue 1 end"};
        QTest::newRow("run-out that ends a game at once")
            << "1" << 0 << 12 << QStringList{"1: cue 2 BTime=1", "11: cue 3 cue 0 end"};
    }

    void figures()
    {
        QFETCH(QString, limit);
        QFETCH(int, words);
        QFETCH(int, ticks);
        QFETCH(QStringList, events);

        GameFixture f(answers(words), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(1, QStringLiteral("порт"), limit), StartOutcome::Started);
        const double seconds = TimeText::parse(limit);
        QVERIFY(f.display.bTimeVisible);
        QCOMPARE(f.display.bTimeText, TimeText::format(seconds, QLocale::system()));
        QCOMPARE(f.game->state().timeLimit, seconds);
        QCOMPARE(f.game->state().timeLeft, seconds);
        QCOMPARE(f.display.blitzInterval, 100);

        QCOMPARE(runTicks(f, ticks), events);
        if (f.game->state().gameOn) {
            QCOMPARE(f.game->state().timeLimit, seconds);
        } else {
            QVERIFY(!f.display.bTimeVisible);
            QCOMPARE(f.display.blitzInterval, 0);
            QCOMPARE(f.game->state().timeLeft, 0.0);
            QCOMPARE(f.records.size(), 1);
        }
    }

    void runOutPassesToTheComputerAndRestartsTheTime()
    {
        GameFixture f(answers(2), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(1, QStringLiteral("порт"), QStringLiteral("3")), StartOutcome::Started);
        runTicks(f, 30);
        QCOMPARE(f.display.list2, QStringList{QStringLiteral("рот")});
        QCOMPARE(f.game->state().timeLeft, 3.0);
        QVERIFY(f.game->state().gameOn);
    }

    void ticksDoNothingWithoutALimitOrAGame()
    {
        GameFixture f(answers(3), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(1, QStringLiteral("порт"), QStringLiteral("0")), StartOutcome::Started);
        QVERIFY(!f.display.bTimeVisible);
        f.resetRecording();
        QVERIFY(runTicks(f, 200).isEmpty());
        QCOMPARE(f.game->state().timeLeft, 0.0);
        QVERIFY(f.display.list2.isEmpty());

        // A refused start keeps the typed limit, but no game runs.
        QCOMPARE(f.start(1, QStringLiteral("пор"), QStringLiteral("2")), StartOutcome::Refused);
        QCOMPARE(f.game->state().timeLimit, 2.0);
        QVERIFY(f.display.bTimeVisible);
        QVERIFY(runTicks(f, 30).isEmpty());
        QCOMPARE(f.game->state().timeLeft, 2.0);
    }

    void hugeLimitsAreCappedAndStillCountDown_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("1e308") << "1e308";
        QTest::newRow("1e400") << "1e400";
        QTest::newRow("a million and one") << "1000001";
    }

    void hugeLimitsAreCappedAndStillCountDown()
    {
        QFETCH(QString, limit);
        GameFixture f(answers(3), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(1, QStringLiteral("порт"), limit), StartOutcome::Started);
        QCOMPARE(f.game->state().timeLimit, TimeText::MaxLimit);
        QCOMPARE(f.display.bTimeText, QStringLiteral("1000000"));

        double before = f.game->state().timeLeft;
        int shown = 0;
        for (int tick = 1; tick <= 25; ++tick) {
            f.display.log.clear();
            f.game->countdownTick();
            QVERIFY(f.game->state().timeLeft < before);
            before = f.game->state().timeLeft;
            if (f.display.log.contains(QStringLiteral("cue 2")))
                ++shown;
        }
        QCOMPARE(shown, 3);
        QCOMPARE(f.display.bTimeText, QStringLiteral("999998"));
    }
};

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
