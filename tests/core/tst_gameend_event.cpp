// The game-end event: every way a game ends reaches each listener once, with
// the game as it was played.
#include "GameFixture.h"

#include <QTest>

// Lets the enum travel through the test table, whose cells are QVariants. It has to stand at
// global scope, ahead of the first column of this type. Way goes through the table as an int and
// needs no such line.
Q_DECLARE_METATYPE(GameEnding)

namespace {

enum class Way { Passes, Finish, NewGameDialog, StartOverIt, Close };

// A second listener beside the fixture's, so that each is seen to hear it.
struct Listener : GameEndListener {
    // Holds copies, so a result can still be read after the call that delivered it and after
    // another game has begun.
    QList<GameResult> results;
    void gameEnded(const GameResult &result) override { results << result; }
};

// Puts order and speakers into one comparable string, such as "P порт,C сорт". Any speaker other
// than the player is written as C.
QString spoken(const QList<SaidWord> &words)
{
    QStringList out;
    for (const SaidWord &w : words)
        out << (w.speaker == Speaker::Player ? QStringLiteral("P ") : QStringLiteral("C ")) +
                   w.text;
    return out.join(u',');
}

} // namespace

class TestGameEndEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachEnding_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<GameEnding>("ending");
        QTest::addColumn<QString>("words"); // in the order said, with the speaker
        QTest::addColumn<int>("computerScore");

        // The player's порт scores 4 and the computer's answer сорт 4. Played to the end, the
        // computer also says тир, for 4 + 3 = 7; cut short, it stays at 4.
        const QString played = QStringLiteral("P порт,C сорт,C тир");
        const QString cut = QStringLiteral("P порт,C сорт");
        QTest::newRow("a pass the computer cannot answer")
            << int(Way::Passes) << GameEnding::ComputerOutOfWords << played << 7;
        QTest::newRow("Закончить игру") << int(Way::Finish) << GameEnding::Finished << played << 7;
        QTest::newRow("the new-game dialog opened")
            << int(Way::NewGameDialog) << GameEnding::CutShortByNewGame << cut << 4;
        QTest::newRow("a new game started over it")
            << int(Way::StartOverIt) << GameEnding::CutShortByNewGame << cut << 4;
        QTest::newRow("the window closed")
            << int(Way::Close) << GameEnding::CutShortByClose << cut << 4;
    }

    void eachEnding()
    {
        QFETCH(int, way);
        QFETCH(GameEnding, ending);
        QFETCH(QString, words);
        QFETCH(int, computerScore);
        GameFixture f({QStringLiteral("порт"), QStringLiteral("сорт"), QStringLiteral("тир")},
                      {QStringLiteral("портсигар")});
        QVERIFY(f.ready());
        Listener other;
        f.game->addGameEndListener(&other);
        // Taken before the start, and its partner after the end, so the two enclose both times in
        // the result.
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(f.start(Level::Easy, QStringLiteral("портсигар"), QStringLiteral("30")),
                 StartOutcome::Started);
        f.say(QStringLiteral("порт"));
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("сорт")});
        QVERIFY(f.results.isEmpty());

        switch (Way(way)) {
        case Way::Passes:
            while (f.game->state().gameOn)
                f.game->pass();
            break;
        case Way::Finish:
            f.game->finish();
            break;
        case Way::NewGameDialog:
            QCOMPARE(f.start(Level::Easy, QStringLiteral("портсигар")), StartOutcome::Started);
            break;
        case Way::StartOverIt:
            // Goes to the game directly, past the dialog, so start() itself has to close the
            // running game first.
            QCOMPARE(f.game->start(NewGameSettings{Level::Medium}), StartOutcome::Started);
            break;
        case Way::Close:
            f.game->cutShort(GameEnding::CutShortByClose);
            QVERIFY(!f.game->state().gameOn);
            break;
        }
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(f.results.size(), 1);
        QCOMPARE(other.results.size(), 1);
        const GameResult &r = f.results[0];
        QCOMPARE(r.ending, ending);
        QCOMPARE(spoken(r.words), words);
        QCOMPARE(spoken(other.results[0].words), words);
        // Two of the ways have a new game running by now, one of them at Level::Medium. The result
        // must still describe the old game, with its level, its limit of 30 and its main word.
        QCOMPARE(r.level, Level::Easy);
        QCOMPARE(r.strength, Strength::Strong);
        QCOMPARE(r.timeLimit, 30.0);
        QCOMPARE(r.mainWord, QStringLiteral("ПОРТСИГАР"));
        QCOMPARE(r.playerScore, 4);
        QCOMPARE(r.computerScore, computerScore);
        // 4 - 7 = -3 for a game played out, 4 - 4 = 0 for one cut short.
        QCOMPARE(r.margin(), 4 - computerScore);
        QVERIFY(before <= r.startedAt && r.startedAt <= r.endedAt && r.endedAt <= after);
        // Only a game played to its end goes to the honour board.
        QCOMPARE(f.records.size(), r.cutShort() ? 0 : 1);

        // Heard once: nothing more is told of a game already over; a game
        // that took the place of the one cut short has an end of its own.
        const bool newGameOn = f.game->state().gameOn;
        QCOMPARE(newGameOn, way == int(Way::NewGameDialog) || way == int(Way::StartOverIt));
        // If a new game is on, this ends it and brings the second result; the pass that follows is
        // refused. Otherwise both calls find no game and the count stays at 1.
        f.game->cutShort(GameEnding::CutShortByClose);
        f.game->pass();
        QCOMPARE(f.results.size(), newGameOn ? 2 : 1);
    }
};

QTEST_GUILESS_MAIN(TestGameEndEvent)
#include "tst_gameend_event.moc"
