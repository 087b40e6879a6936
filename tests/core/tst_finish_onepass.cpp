#include "GameFixture.h"
#include "GamePlanting.h"
#include "JobLatch.h"
#include "LetterFit.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

// "Закончить игру" finds the computer's words in one walk of the dictionary;
// the game it ends is the one that passing by hand ends, on random boards:
// words of a few letters in both cases, stored twice, said before by either
// side, a weak computer's draws, and the walk on a thread of its own.
class TestFinishOnePass : public QObject
{
    Q_OBJECT

    struct Board {
        QStringList words;
        QString mainWord;
        QStringList playerWords; // said before the finish, each answered
        QList<float> draws;
    };

    static Board randomBoard(quint32 seed)
    {
        QRandomGenerator rng(seed);
        static const QString letters = QStringLiteral("кронслваеи");
        const auto randomWord = [&](int length) {
            QString w;
            for (int i = 0; i < length; ++i)
                w += letters.at(rng.bounded(static_cast<int>(letters.size())));
            return w;
        };
        Board board;
        board.mainWord = randomWord(8 + rng.bounded(5));
        for (int i = 0; i < 3000; ++i) {
            QString w = randomWord(2 + rng.bounded(9));
            if (rng.bounded(20) == 0)
                w = w.toUpper(); // fits too: the fit test ignores case
            else if (rng.bounded(30) == 0)
                w[0] = u'ж'; // never fits
            board.words << w;
            if (rng.bounded(25) == 0)
                board.words << w; // stored twice, said once
        }
        // Words that fit, so the player has something to say.
        for (const QString &w : board.words) {
            if (board.playerWords.size() < 3 && LetterFit::fits(board.mainWord, w) &&
                rng.bounded(40) == 0)
                board.playerWords << w;
        }
        for (int i = 0; i < 20000; ++i)
            board.draws << static_cast<float>(rng.generateDouble());
        return board;
    }

    static bool play(GameFixture &f, const Board &board, Strength strength)
    {
        if (!f.ready())
            return false;
        f.setScriptedDraws(board.draws);
        if (f.start(Level::Easy, board.mainWord.toLower(), QStringLiteral("0"), strength) !=
            StartOutcome::Started)
            return false;
        for (const QString &w : board.playerWords)
            f.say(w);
        f.game->pass(); // one word said by a pass too
        f.resetRecording();
        return f.game->state().gameOn;
    }

    static void compareEnds(const GameFixture &finished, const GameFixture &passed)
    {
        QVERIFY(!finished.game->state().gameOn);
        QVERIFY(!passed.game->state().gameOn);
        QCOMPARE(finished.display.computerWords, passed.display.computerWords);
        QCOMPARE(finished.display.computerSelected, passed.display.computerSelected);
        QCOMPARE(finished.display.playerWords, passed.display.playerWords);
        QCOMPARE(finished.game->state().usedWords.words(), passed.game->state().usedWords.words());
        QCOMPARE(finished.game->state().computerScore, passed.game->state().computerScore);
        QCOMPARE(finished.display.computerScore, passed.display.computerScore);
        QCOMPARE(finished.display.mainWord, passed.display.mainWord);
        QCOMPARE(finished.display.status, passed.display.status);
        QCOMPARE(finished.display.cues, passed.display.cues);
        QCOMPARE(finished.drawsTaken, passed.drawsTaken);
        QCOMPARE(finished.records.size(), 1);
        QCOMPARE(finished.records[0].margin, passed.records[0].margin);
        const GameReview a = finished.game->review();
        const GameReview b = passed.game->review();
        QCOMPARE(a.summaryText(), b.summaryText());
        QCOMPARE(a.words.size(), b.words.size());
        for (qsizetype i = 0; i < a.words.size(); ++i) {
            QCOMPARE(a.words[i].text, b.words[i].text);
            QCOMPARE(a.words[i].speaker, b.words[i].speaker);
        }
    }

    static void passToTheEnd(GameFixture &f)
    {
        for (int i = 0; f.game->state().gameOn && i < 100000; ++i)
            f.game->pass();
    }

private Q_SLOTS:
    void finishEqualsPassingByHand_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<bool>("background");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            for (bool weak : {false, true}) {
                for (bool background : {false, true}) {
                    QTest::addRow("seed %u, %s, %s", seed, weak ? "weak" : "strong",
                                  background ? "in the background" : "at once")
                        << seed << weak << background;
                }
            }
        }
    }

    void finishEqualsPassingByHand()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, weak);
        QFETCH(bool, background);
        const Board board = randomBoard(seed);
        const Strength strength = weak ? Strength::Weak : Strength::Strong;
        GameFixture passed(board.words, {board.mainWord.toLower()});
        GameFixture finished(board.words, {board.mainWord.toLower()});
        QVERIFY(play(passed, board, strength));
        QVERIFY(play(finished, board, strength));

        passToTheEnd(passed);
        QVERIFY(passed.display.computerWords.size() > 20);
        if (background)
            GamePlanting::finishInBackgroundFrom(*finished.game, 0);
        finished.game->finish();
        QCOMPARE(finished.game->isFinishing(), background);
        if (background) {
            QCOMPARE(finished.display.statusKind, StatusKind::Finishing);
            QTRY_VERIFY((finished.game->finishBackgroundWork(), !finished.game->isFinishing()));
        }
        compareEnds(finished, passed);
    }

    // The walk runs on a thread of its own and the event loop goes on
    // serving while it is held; a move made meanwhile waits for it, and the
    // game ends as the passes end it, the move then refused.
    void walkInTheBackgroundLeavesTheLoopFree()
    {
        const Board board = randomBoard(7);
        GameFixture passed(board.words, {board.mainWord.toLower()});
        GameFixture finished(board.words, {board.mainWord.toLower()});
        QVERIFY(play(passed, board, Strength::Strong));
        QVERIFY(play(finished, board, Strength::Strong));
        passToTheEnd(passed);

        GamePlanting::finishInBackgroundFrom(*finished.game, 0);
        JobLatch::hold(JobLatch::Work::Finish);
        const auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::Finish); });
        finished.game->finish(); // were the walk on this thread, it would never return
        QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::Finish), 1);
        QVERIFY(finished.game->isFinishing());
        QVERIFY(finished.game->state().gameOn);

        bool served = false;
        QTimer::singleShot(0, this, [&] { served = true; });
        QTRY_VERIFY(served);
        // The countdown stands still meanwhile, and nothing ended yet.
        finished.game->countdownTick();
        QVERIFY(!finished.game->finishBackgroundWork().finished);
        QVERIFY(finished.display.computerWords.size() < passed.display.computerWords.size());

        JobLatch::release(JobLatch::Work::Finish);
        finished.game->pass(); // waits for the walk, then finds the game over
        QVERIFY(!finished.game->isFinishing());
        QCOMPARE(finished.display.cues.last(), Cue::Illegal);
        finished.display.cues.removeLast();
        compareEnds(finished, passed);
    }
};

QTEST_GUILESS_MAIN(TestFinishOnePass)
#include "tst_finish_onepass.moc"
