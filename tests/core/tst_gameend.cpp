/*
 * Drives a game to its end through the fixture and checks what a pass, and finish(), do to the
 * display, the game state and the records. A typical test starts a game on a tiny dictionary,
 * plays words and ticks, calls resetRecording() so that the log holds just what follows, then
 * makes the closing call and compares what was recorded. A pass the computer can answer keeps the
 * game going; one it cannot answer announces the result and leaves a record. The last test plays
 * one position twice, by passes and by finish(), and compares the outcomes.
 */
#include "GameFixture.h"

#include <QTest>

class TestGameEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passWithoutAGameOnlyPlaysCue4()
    {
        GameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        // No start() came before, so the pass is refused. Comparing the whole log, not just the
        // cue, shows that no status, word or result was written.
        f.game->pass();
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
        QVERIFY(f.records.isEmpty());
    }

    void answeredPassKeepsTheGameAndTheTimeLeft()
    {
        // Both words fit порт, so the computer can answer exactly two passes and the third finds
        // nothing left.
        GameFixture f({QStringLiteral("рот"), QStringLiteral("от")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("5")),
                 StartOutcome::Started);
        for (int i = 0; i < 30; ++i)
            f.game->countdownTick();
        // Read after the ticks and before the pass, so the comparison below shows that an answered
        // pass neither refills nor clears the time left.
        const double left = f.game->state().timeLeft;
        f.resetRecording();

        f.game->pass();
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        QCOMPARE(f.display.status, QStringLiteral("Ваш ход..."));
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.game->state().timeLeft, left);
        QVERIFY(f.display.cues.isEmpty());

        // Each further pass asks for one more word; the third ends the game.
        f.game->pass();
        QCOMPARE(f.display.computerWords,
                 (QStringList{QStringLiteral("рот"), QStringLiteral("от")}));
        QVERIFY(f.game->state().gameOn);
        f.game->pass();
        QVERIFY(!f.game->state().gameOn);
    }

    void gameEnd_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("playerWords");
        QTest::addColumn<int>("passes"); // answered passes before the last one
        QTest::addColumn<QString>("result");
        QTest::addColumn<Cue>("cue");
        // Player's score minus computer's, where a word scores its number of letters.
        QTest::addColumn<int>("margin");

        // The computer's one word is taken by the player, so it has no answer and the margin is
        // the 2 letters of от.
        QTest::newRow("player wins, easy")
            << 1 << QStringList{"от"} << QStringList{"от"} << 0 << "ПОБЕДИЛИ ВЫ!" << Cue::Win << 2;
        // The computer answers от with рот: 2 - 3 = -1.
        QTest::newRow("computer wins, medium") << 2 << QStringList{"рот", "от"} << QStringList{"от"}
                                               << 0 << "ПОБЕДИЛ КОМПЬЮТЕР!" << Cue::Lose << -1;
        // кит does not fit порт, so neither side scores. A draw plays the Win cue, not one of its
        // own.
        QTest::newRow("draw at 0, hard")
            << 3 << QStringList{"кит"} << QStringList{} << 0 << "НИЧЬЯ" << Cue::Win << 0;
        // The computer answers от with one three-letter word and the answered pass brings the
        // other: 2 - (3 + 3) = -4.
        QTest::newRow("computer wins after an answered pass, easy")
            << 1 << QStringList{"рот", "тор", "от"} << QStringList{"от"} << 1
            << "ПОБЕДИЛ КОМПЬЮТЕР!" << Cue::Lose << -4;
        QTest::newRow("draw after words, easy")
            << 1 << QStringList{"рот", "тор"} << QStringList{"рот"} << 0 << "НИЧЬЯ" << Cue::Win
            << 0;
    }

    void gameEnd()
    {
        QFETCH(int, level);
        QFETCH(QStringList, words);
        QFETCH(QStringList, playerWords);
        QFETCH(int, passes);
        QFETCH(QString, result);
        QFETCH(Cue, cue);
        QFETCH(int, margin);

        GameFixture f(words, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(static_cast<Level>(level), QStringLiteral("порт"), QStringLiteral("5")),
                 StartOutcome::Started);
        for (const QString &word : playerWords)
            f.say(word);
        for (int i = 0; i < passes; ++i) {
            f.game->pass();
            QVERIFY(f.game->state().gameOn);
        }
        f.game->countdownTick();
        // Drops what the start, the words, the earlier passes and the tick recorded, so the log
        // compared below is that of the last pass alone. The word lists, main word and status on
        // the display outlive a reset, and so do the records; the checks after the second reset
        // rely on this.
        f.resetRecording();

        f.game->pass();
        // The order counts as well as the content: giving up is shown before the game is declared
        // over, and the record step runs last. By then the result has replaced the main word on
        // the display, so the record has to take ПОРТ from the game itself.
        const QStringList expected = {
            QStringLiteral("status GaveUp Сдаюсь!!!"),
            QStringLiteral("status GameOver ИГРА ОКОНЧЕНА!"),
            QStringLiteral("cue ") + nameOf(cue),
            QStringLiteral("main word ") + result,
            QStringLiteral("countdown hidden"),
            QStringLiteral("ticking stopped"),
            QStringLiteral("record step %1 %2 ПОРТ").arg(level).arg(margin),
        };
        QCOMPARE(f.display.log, expected);
        QCOMPARE(f.records.size(), 1);
        QCOMPARE(f.records.first().level, level);
        QCOMPARE(f.records.first().margin, margin);
        QCOMPARE(f.records.first().mainWord, QStringLiteral("ПОРТ"));
        const GameState &s = f.game->state();
        QVERIFY(!s.gameOn);
        // These games start with a limit of 5, and the end clears both times. The scores stay in
        // the state, so the margin can still be read from it.
        QCOMPARE(s.timeLimit, 0.0);
        QCOMPARE(s.timeLeft, 0.0);
        QCOMPARE(s.playerScore - s.computerScore, margin);

        // The board stays; a further pass is refused and changes nothing.
        const QStringList list1 = f.display.playerWords, list2 = f.display.computerWords;
        f.resetRecording();
        f.game->pass();
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
        QCOMPARE(f.display.mainWord, result);
        QCOMPARE(f.display.status, QStringLiteral("ИГРА ОКОНЧЕНА!"));
        QCOMPARE(f.display.playerWords, list1);
        QCOMPARE(f.display.computerWords, list2);
        QCOMPARE(f.records.size(), 1);
        // Late ticks must do nothing: with the time left at 0, a tick that ignored gameOn could be
        // taken for time running out.
        for (int i = 0; i < 20; ++i)
            f.game->countdownTick();
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
    }

    void weakComputerFindsAWordOnThePassAfterGivingUp()
    {
        GameFixture f({QStringLiteral("рот"), QStringLiteral("от")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("0"), Strength::Weak),
                 StartOutcome::Started);
        // ПОРТ: F = 1, caps 2 (r <= 0.5) or 3. Five caps of 2 after "от" find nothing.
        f.setScriptedDraws({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.9f});
        // The answer uses up the first five draws: a cap of 2 leaves only от, which has just been
        // said. The computer gives up, yet the game stays on, since giving up in answer to a word
        // does not end it.
        f.say(QStringLiteral("от"));
        QCOMPARE(f.display.status, QStringLiteral("Сдаюсь!!!"));
        QVERIFY(f.game->state().gameOn);
        // This pass draws 0.9, above 0.5, so the cap is 3 and рот comes within reach. The pass
        // counts as answered and makes no record.
        f.game->pass();
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        QVERIFY(f.game->state().gameOn);
        QVERIFY(f.records.isEmpty());
    }

    void gameEndWithoutARecordStep()
    {
        RecordingDisplay display;
        // Built by hand, with nothing attached here to take a record, so the end of the game has
        // to work without that step.
        Game game(display, GameFolders{}, std::make_unique<MemoryFiles>());
        game.load(); // no words.dat: an empty dictionary
        // Planting the main word and the running state takes the place of start(). With no words
        // to say, the first pass ends the game at 0 to 0.
        GamePlanting::mainWord(game, QStringLiteral("ПОРТ"));
        GamePlanting::running(game);
        game.pass();
        QCOMPARE(display.mainWord, QStringLiteral("НИЧЬЯ"));
        QVERIFY(!game.state().gameOn);
    }

    void passTakesAnOpenQuestionAway()
    {
        GameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")},
                      GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        // троп fits порт but is not in the dictionary, so a question opens.
        f.say(QStringLiteral("троп"));
        QVERIFY(f.display.questionShown);
        // The computer still has рот, so this pass is answered and the game goes on without the
        // question. The next pass finds nothing and ends the game.
        f.game->pass();
        QVERIFY(f.game->state().gameOn);
        QVERIFY(!f.display.questionShown);
        f.game->pass();
        QVERIFY(!f.game->state().gameOn);
        QVERIFY(!f.display.questionShown);
        // The typed word stays for the player to see.
        QCOMPARE(f.display.wordBox, QStringLiteral("троп"));
    }

    void finishWithoutAGameOnlyPlaysCue4()
    {
        GameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.game->finish();
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
        // ... and after a game has ended, the result stays.
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        // Ends a running game and makes its one record; the finish() after it is refused and must
        // not add another.
        f.game->finish();
        QVERIFY(!f.game->state().gameOn);
        f.resetRecording();
        f.game->finish();
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
        QCOMPARE(f.records.size(), 1);
    }

    // "Закончить игру" stands for the passes that would end the game: the
    // same words, scores, result, cue and record, whatever the level and
    // strength, with the countdown running and a question left open.
    void finishEqualsThePasses_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("weak");
        QTest::addColumn<QString>("timeText");
        // Empty when the player says nothing before the end is brought about.
        QTest::addColumn<QString>("playerWord");
        QTest::newRow("easy, strong") << 1 << 0 << "0"
                                      << "сон";
        QTest::newRow("easy, weak, timed") << 1 << 1 << "7"
                                           << "сон";
        QTest::newRow("medium, strong, timed") << 2 << 0 << "3"
                                               << "";
        QTest::newRow("hard, weak") << 3 << 1 << "0"
                                    << "";
        // корн fits кронслов but is not among the words, so a question is still open when the
        // passes or finish() begin.
        QTest::newRow("easy, question open") << 1 << 0 << "5"
                                             << "корн";
        // кронсло is worth 7 and no other listed word has more than 5 letters, so the player leads
        // after the computer's answer. The words still to come must be counted before the result
        // is decided.
        QTest::newRow("easy, player ahead") << 1 << 0 << "0"
                                            << "кронсло";
    }

    void finishEqualsThePasses()
    {
        QFETCH(int, level);
        QFETCH(int, weak);
        QFETCH(QString, timeText);
        QFETCH(QString, playerWord);
        // Fourteen of these sixteen fit кронслов. кот needs a т and рыба needs ы, б and а, so
        // neither can be said in these games.
        const QStringList words = {"слово", "колос", "слон", "клон", "нос",     "сон",
                                   "ров",   "кот",   "рок",  "сок",  "кронсло", "лов",
                                   "он",    "но",    "ко",   "рыба"};
        const QStringList mainWords = {QStringLiteral("кронслов")};
        // The same draws for both games, so that a weak computer draws alike.
        QList<float> draws;
        // 37 shares no factor with 100, so the values visit each hundredth once in scattered order
        // (0.00, 0.37, 0.74, 0.11 and so on) and repeat after 100 draws.
        for (int i = 0; i < 400; ++i)
            draws << float((i * 37) % 100) / 100.0f;

        GameFixture passed(words, mainWords);
        GameFixture finished(words, mainWords);
        for (GameFixture *f : {&passed, &finished}) {
            QVERIFY(f->ready());
            f->setScriptedDraws(draws);
            // A fixed clock gives both games the same reading, so no difference can come from the
            // moment each is played.
            f->game->setClock([] { return 43200000; });
            QCOMPARE(f->start(static_cast<Level>(level), QStringLiteral("кронслов"), timeText,
                              weak ? Strength::Weak : Strength::Strong),
                     StartOutcome::Started);
            for (int i = 0; i < 15; ++i)
                f->game->countdownTick();
            if (!playerWord.isEmpty())
                f->say(playerWord);
            f->resetRecording();
        }

        int passes = 0;
        // The bound keeps a game that never ends from hanging the test; the check after the loop
        // fails instead.
        while (passed.game->state().gameOn && passes < 1000) {
            passed.game->pass();
            ++passes;
        }
        QVERIFY(!passed.game->state().gameOn);
        // With a single pass, finish() would be compared with one step only, and its playing on to
        // the end would go untested.
        QVERIFY(passes >= 2);
        finished.game->finish();

        QVERIFY(!finished.game->state().gameOn);
        QCOMPARE(finished.display.playerWords, passed.display.playerWords);
        QCOMPARE(finished.display.computerWords, passed.display.computerWords);
        QCOMPARE(finished.display.playerScore, passed.display.playerScore);
        QCOMPARE(finished.display.computerScore, passed.display.computerScore);
        QCOMPARE(finished.game->state().computerScore, passed.game->state().computerScore);
        QCOMPARE(finished.display.mainWord, passed.display.mainWord);
        QCOMPARE(finished.display.status, passed.display.status);
        QCOMPARE(finished.display.statusKind, passed.display.statusKind);
        QCOMPARE(finished.display.cues, passed.display.cues);
        // One cue for the entire run: the words played out inside finish() must not each bring a
        // sound.
        QCOMPARE(finished.display.cues.size(), 1);
        QCOMPARE(finished.display.questionShown, passed.display.questionShown);
        QCOMPARE(finished.display.wordBox, passed.display.wordBox);
        QVERIFY(!finished.display.countdownVisible);
        QVERIFY(!finished.display.ticking);
        QVERIFY(!finished.display.openingScheduled);
        QCOMPARE(finished.game->state().timeLimit, 0.0);
        // finish() has to draw as often as the passes do, or a weak computer would fall out of
        // step with the scripted values.
        QCOMPARE(finished.drawsTaken, passed.drawsTaken);
        QCOMPARE(finished.records.size(), 1);
        QCOMPARE(passed.records.size(), 1);
        QCOMPARE(finished.records[0].level, passed.records[0].level);
        QCOMPARE(finished.records[0].margin, passed.records[0].margin);
        QCOMPARE(finished.records[0].mainWord, passed.records[0].mainWord);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The .moc is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestGameEnd)
#include "tst_gameend.moc"
