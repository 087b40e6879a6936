// A game's rank and hints as the game's end tells them: the possible points
// of the words the review lists and the step the player's points reach, for
// every way a game ends; "Подсказка" during a game, its next letter and its
// count. The files are in memory; the honour board's side is tst_hinted_game.
#include "GameFixture.h"
#include "GameRank.h"

#include <QTest>

namespace {

// Every word fits ПОРТСИГАР but "мама"; 4 + 4 + 3 + 5 = 16 possible points.
const QStringList kWords{QStringLiteral("спорт"), QStringLiteral("порт"), QStringLiteral("сорт"),
                         QStringLiteral("тир"), QStringLiteral("мама")};
const QString kMainWord = QStringLiteral("портсигар");

enum class End { Passes, Finish, NewGame };

} // namespace

class TestRankAndHints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rankAtTheEnd_data();
    void rankAtTheEnd();
    void hintInAGame();
    void hintWithNothingMoreToTell();
};

void TestRankAndHints::rankAtTheEnd_data()
{
    QTest::addColumn<QStringList>("moves"); // "+word": said and stored with Yes; "-word": forgotten
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("playerScore");
    QTest::addColumn<qint64>("possible");
    QTest::addColumn<QString>("rank");

    QTest::newRow("nothing said: Новичок")
        << QStringList{} << int(End::Passes) << 0 << qint64(16) << "Новичок";
    // 5 of 16: 31 %, short of 35 %.
    QTest::newRow("the longest word: Эрудит")
        << QStringList{"спорт"} << int(End::Passes) << 5 << qint64(16) << "Эрудит";
    QTest::newRow("half the points: Гений")
        << QStringList{"спорт", "тир"} << int(End::Finish) << 8 << qint64(16) << "Гений";
    // The word stored during the game is one of the main word's words now:
    // 4 of 20 is exactly 20 %.
    QTest::newRow("a word stored with Yes counts in the possible points")
        << QStringList{"+тигр"} << int(End::Passes) << 4 << qint64(20) << "Эрудит";
    // Taken out of the dictionary after it was said: the review still lists it.
    QTest::newRow("a said word the dictionary forgot still counts")
        << QStringList{"тир", "-тир"} << int(End::Finish) << 3 << qint64(16) << "Мастер";
    // 3 of 16: 19 %, short of 20 %.
    QTest::newRow("cut short by a new game: ranked, not shown")
        << QStringList{"тир"} << int(End::NewGame) << 3 << qint64(16) << "Мастер";
}

void TestRankAndHints::rankAtTheEnd()
{
    QFETCH(QStringList, moves);
    QFETCH(int, end);
    QFETCH(int, playerScore);
    QFETCH(qint64, possible);
    QFETCH(QString, rank);
    GameFixture f(kWords, {kMainWord});
    QVERIFY(f.ready());
    QCOMPARE(f.start(Level::Easy, kMainWord), StartOutcome::Started);
    for (const QString &move : moves) {
        if (move.startsWith(u'-')) {
            f.game->forgetWord(move.mid(1));
            continue;
        }
        f.say(move.startsWith(u'+') ? move.mid(1) : move);
        if (move.startsWith(u'+'))
            f.answerYes();
    }
    switch (End(end)) {
    case End::Passes:
        while (f.game->state().gameOn)
            f.game->pass();
        break;
    case End::Finish:
        f.game->finish();
        break;
    case End::NewGame:
        f.game->askForNewGame();
        break;
    }
    QCOMPARE(f.results.size(), 1);
    const GameResult &r = f.results.first();
    QCOMPARE(r.playerScore, playerScore);
    QCOMPARE(r.possiblePoints, possible);
    QVERIFY(r.ranked());
    QCOMPARE(GameRank::ladder().at(r.rank).name, rank);
    QCOMPARE(r.hints, 0);
    // Beside the result of a game played out; a new board shows none.
    QCOMPARE(f.display.rank, End(end) == End::NewGame ? QString() : GameRank::text(r.rank));
    if (End(end) != End::NewGame) {
        QCOMPARE(f.start(Level::Easy, kMainWord), StartOutcome::Started);
        QCOMPARE(f.display.rank, QString());
    }
}

void TestRankAndHints::hintInAGame()
{
    GameFixture f(kWords, {kMainWord});
    QVERIFY(f.ready());
    // No game yet: nothing to hint at, and nothing counted.
    f.game->hint();
    QCOMPARE(f.display.cues.last(), Cue::Illegal);
    QCOMPARE(f.game->hintsTaken(), 0);

    QCOMPARE(f.start(Level::Easy, kMainWord), StartOutcome::Started);
    // Two open words of four letters against one of five: the first of the
    // four-letter ones in the file.
    f.game->hint();
    QCOMPARE(f.display.statusKind, StatusKind::Hint);
    QCOMPARE(f.display.status, QStringLiteral("Подсказка: 4 буквы, на «П»"));
    QCOMPARE(f.display.messages,
             QStringList{QStringLiteral("С подсказкой эта игра не попадёт в таблицу рекордов.")});
    f.game->hint();
    QCOMPARE(f.display.status, QStringLiteral("Подсказка: 4 буквы, на «ПО»"));
    QCOMPARE(f.game->hintsTaken(), 2);
    QCOMPARE(f.display.messages.size(), 1); // told once a game

    // The word said (the computer answers with the longest): the hint moves on.
    f.say(QStringLiteral("порт"));
    QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("спорт")});
    f.game->hint();
    QCOMPARE(f.display.status, QStringLiteral("Подсказка: 4 буквы, на «С»"));
    f.game->finish();
    QCOMPARE(f.results.size(), 1);
    QCOMPARE(f.results.first().hints, 3);
    QVERIFY(f.results.first().hinted());
    QCOMPARE(f.game->review().hints, 3);

    // Over: refused, and the count stays the game's.
    f.display.cues.clear();
    f.game->hint();
    QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
    QCOMPARE(f.game->hintsTaken(), 3);
    // A new game starts with none, and tells the board again.
    QCOMPARE(f.start(Level::Easy, kMainWord), StartOutcome::Started);
    QCOMPARE(f.game->hintsTaken(), 0);
    f.game->hint();
    QCOMPARE(f.display.messages.size(), 2);
    f.game->finish();
    QCOMPARE(f.results.last().hints, 1);
}

void TestRankAndHints::hintWithNothingMoreToTell()
{
    // One word of three letters: two letters are the most a hint shows.
    GameFixture f({QStringLiteral("тир"), QStringLiteral("мама")}, {kMainWord});
    QVERIFY(f.ready());
    QCOMPARE(f.start(Level::Easy, kMainWord), StartOutcome::Started);
    for (int i = 0; i < 4; ++i)
        f.game->hint();
    QCOMPARE(f.display.status, QStringLiteral("Подсказка: 3 буквы, на «ТИ»"));
    QCOMPARE(f.game->hintsTaken(), 2);
    f.say(QStringLiteral("тир"));
    f.game->hint();
    QCOMPARE(f.display.status, QStringLiteral("Подсказать нечего: все слова сказаны"));
    QCOMPARE(f.game->hintsTaken(), 2);
}

QTEST_GUILESS_MAIN(TestRankAndHints)
#include "tst_rank_and_hints.moc"
