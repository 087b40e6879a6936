/*
 * Plays the countdown by calling countdownTick() by hand, a tenth of a second each, so no test
 * waits for real time. GameFixture starts an easy game on порт with a typed limit, and the
 * recording display's log shows which cues and figures each tick caused. When the time runs out,
 * the turn passes to the computer, so the number of words in the dictionary decides how many
 * run-outs a game survives. The expected ticks depend on how repeated subtraction of 0.1 rounds in
 * a double.
 */
#include "GameFixture.h"
#include "TimeText.h"

#include <QTest>

namespace {

// Words the computer can answer a run-out with, for the main word ПОРТ.
QStringList answers(int count)
{
    // Each word is good for one run-out, as nobody else speaks in these tests. The order matters
    // too: рот comes first and is the computer's first answer.
    const QStringList all = {QStringLiteral("рот"), QStringLiteral("топ"), QStringLiteral("тор"),
                             QStringLiteral("пот"), QStringLiteral("опт"), QStringLiteral("от"),
                             QStringLiteral("по"),  QStringLiteral("то")};
    return all.mid(0, count);
}

// What one tick did, as "tick: cue Name ... countdown T ... end"; ticks that did
// nothing are left out.
QStringList runTicks(GameFixture &f, int ticks)
{
    // Only ticks with an event appear, so comparing the whole list also proves that the ticks
    // between them were silent.
    QStringList events;
    for (int tick = 1; tick <= ticks; ++tick) {
        // Cleared before each tick so that an entry belongs to that tick alone. What the log held
        // before the call is lost.
        f.display.log.clear();
        const bool wasOn = f.game->state().gameOn;
        f.game->countdownTick();
        QStringList parts;
        for (const QString &entry : f.display.log) {
            if (entry.startsWith(QStringLiteral("cue ")) ||
                (entry.startsWith(QStringLiteral("countdown ")) &&
                 entry != QStringLiteral("countdown hidden")))
                parts << entry;
        }
        // The end is read from the game's state, not from the log, so it stands last in its tick
        // whatever the order of the calls.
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
    // Equal steps do not give equal ticks, since 0.1 has no exact double. Ten steps down from 3
    // leave slightly less than 2, so the figure 2 comes at tick 10 and the run-out at tick 30.
    // From 5 a tiny rest above 0 remains after 50 steps, so the run-out waits for tick 51.
    // Changing the step or the way the time is kept would shift these numbers.
    void figures_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("words"); // run-outs the computer can answer
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("5 s") << "5" << 3 << 53
                             << QStringList{"1: cue Time countdown 5",  "11: cue Time countdown 4",
                                            "21: cue Time countdown 3", "31: cue Time countdown 2",
                                            "41: cue Time countdown 1", "51: cue Rewind",
                                            "52: cue Time countdown 5"};
        QTest::newRow("3 s") << "3" << 3 << 32
                             << QStringList{"1: cue Time countdown 3", "10: cue Time countdown 2",
                                            "20: cue Time countdown 1", "30: cue Rewind",
                                            "31: cue Time countdown 3"};
        QTest::newRow("2.5 s") << "2.5" << 3 << 31
                               << QStringList{"5: cue Time countdown 2", "15: cue Time countdown 1",
                                              "25: cue Rewind cue Time countdown 3",
                                              "30: cue Time countdown 2"};
        // 0.1 - 0.1 is exactly 0, not yet a run-out.
        QTest::newRow("0.1 s") << "0.1" << 1 << 8
                               << QStringList{"2: cue Rewind", "4: cue Rewind cue Lose end"};
        QTest::newRow("0.05 s, every tick")
            << "0.05" << 2 << 6
            << QStringList{"1: cue Rewind", "2: cue Rewind", "3: cue Rewind cue Lose end"};
        // With no words at all the computer can't answer the first run-out, and the game ends at 0
        // to 0, for which the Win cue is expected. In the rows above, the computer has scored by
        // then and the cue is Lose.
        QTest::newRow("run-out that ends a game at once")
            << "1" << 0 << 12
            << QStringList{"1: cue Time countdown 1", "11: cue Rewind cue Win end"};
    }

    // Checks the state right after the start, before a tick has run, then the events, then what is
    // left. A game that ended must have hidden the countdown, stopped the ticking and recorded
    // exactly one result.
    void figures()
    {
        QFETCH(QString, limit);
        QFETCH(int, words);
        QFETCH(int, ticks);
        QFETCH(QStringList, events);

        GameFixture f(answers(words), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), limit), StartOutcome::Started);
        const double seconds = TimeText::parse(limit);
        QVERIFY(f.display.countdownVisible);
        QCOMPARE(f.display.countdownText, TimeText::format(seconds, QLocale::system()));
        QCOMPARE(f.game->state().timeLimit, seconds);
        QCOMPARE(f.game->state().timeLeft, seconds);
        QVERIFY(f.display.ticking);

        QCOMPARE(runTicks(f, ticks), events);
        if (f.game->state().gameOn) {
            QCOMPARE(f.game->state().timeLimit, seconds);
        } else {
            QVERIFY(!f.display.countdownVisible);
            QVERIFY(!f.display.ticking);
            QCOMPARE(f.game->state().timeLeft, 0.0);
            QCOMPARE(f.records.size(), 1);
        }
    }

    // The run-out falls on tick 30 itself, so no tick has yet been taken off the new time and it
    // can be compared with exactly 3.
    void runOutPassesToTheComputerAndRestartsTheTime()
    {
        GameFixture f(answers(2), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("3")),
                 StartOutcome::Started);
        runTicks(f, 30);
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        QCOMPARE(f.game->state().timeLeft, 3.0);
        QVERIFY(f.game->state().gameOn);
    }

    // runTicks() leaves out entries other than cues and figures, so the time left is checked
    // separately, and in the first part the computer's words as well.
    void ticksDoNothingWithoutALimitOrAGame()
    {
        GameFixture f(answers(3), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("0")),
                 StartOutcome::Started);
        QVERIFY(!f.display.countdownVisible);
        f.resetRecording();
        QVERIFY(runTicks(f, 200).isEmpty());
        QCOMPARE(f.game->state().timeLeft, 0.0);
        QVERIFY(f.display.computerWords.isEmpty());

        // A refused start keeps the typed limit, but no game runs.
        QCOMPARE(f.start(Level::Easy, QStringLiteral("пор"), QStringLiteral("2")),
                 StartOutcome::Refused);
        // The limit is taken over and shown although the start fails. The 30 ticks would be more
        // than enough to run out 2 seconds, yet the time must not move.
        QCOMPARE(f.game->state().timeLimit, 2.0);
        QVERIFY(f.display.countdownVisible);
        QVERIFY(runTicks(f, 30).isEmpty());
        QCOMPARE(f.game->state().timeLeft, 2.0);
    }

    // 1e400 lies beyond the range of a double, and 1000001 is just over the cap.
    void hugeLimitsAreCappedAndStillCountDown_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("1e308") << "1e308";
        QTest::newRow("1e400") << "1e400";
        QTest::newRow("a million and one") << "1000001";
    }

    // At 1e308 taking off 0.1 changes nothing, so an uncapped countdown would stand still. At a
    // million, neighbouring doubles lie about 1e-10 apart, and each tick still counts.
    void hugeLimitsAreCappedAndStillCountDown()
    {
        QFETCH(QString, limit);
        GameFixture f(answers(3), {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), limit), StartOutcome::Started);
        QCOMPARE(f.game->state().timeLimit, TimeText::MaxLimit);
        QCOMPARE(f.display.countdownText, QStringLiteral("1000000"));

        double before = f.game->state().timeLeft;
        int shown = 0;
        for (int tick = 1; tick <= 25; ++tick) {
            f.display.log.clear();
            f.game->countdownTick();
            QVERIFY(f.game->state().timeLeft < before);
            before = f.game->state().timeLeft;
            if (f.display.log.contains(QStringLiteral("cue Time")))
                ++shown;
        }
        // Over 25 ticks the figures 1000000, 999999 and 999998 come up, about ten ticks apart, and
        // the next would need some five ticks more.
        QCOMPARE(shown, 3);
        QCOMPARE(f.display.countdownText, QStringLiteral("999998"));
    }
};

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
