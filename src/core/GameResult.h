#pragma once

#include "GameReview.h"
#include "GameState.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// How a game came to its end.
enum class GameEnding {
    ComputerOutOfWords, // a pass the computer could not answer
    Finished,           // the player pressed "Закончить игру"
    CutShortByNewGame,  // a new game was asked for while this one ran
    CutShortByClose,    // the window was closed while this one ran
};

// Everything a listener may want to know of a game once it is over: the
// honour board, the history. Words are in the order they were said.
struct GameResult {
    Level level = Level::Easy;
    Strength strength = Strength::Strong;
    double timeLimit = 0; // seconds per move, 0 for no limit
    QString mainWord;     // in capitals, as the banner showed it during the game
    QList<SaidWord> words;
    int playerScore = 0;
    int computerScore = 0;
    GameEnding ending = GameEnding::ComputerOutOfWords;
    QDateTime startedAt;
    QDateTime endedAt;
    // The word of the day: the date it belongs to (null for an ordinary
    // game), and whether an earlier game of that date already counted.
    QDate dailyDate;
    bool dailyReplay = false;
    // An earlier date's word played from the archive: kept with its date,
    // never a replay, and counted in no day streak.
    bool dailyArchive = false;
    // The rank: the letters of every word the review listed at the end
    // (GameRank::possiblePoints) and the step of GameRank::ladder() the
    // player's points reached; -1 where it is not known (a game kept before
    // ranks were, or cut short before the dictionary was in).
    qint64 possiblePoints = 0;
    int rank = -1;
    // How many times "Подсказка" told something new; a game with a hint
    // never reaches the honour board.
    int hints = 0;

    int margin() const { return playerScore - computerScore; }
    // A game left for another or for the window's close: kept, but it counts
    // in no win rate and never reaches the honour board.
    bool cutShort() const
    {
        return ending == GameEnding::CutShortByNewGame || ending == GameEnding::CutShortByClose;
    }
    bool isDaily() const { return dailyDate.isValid(); }
    // A game of the word of the day that counts for its date: played out on
    // the day itself, no replay, not from the archive.
    bool countsForDay() const { return isDaily() && !dailyReplay && !dailyArchive && !cutShort(); }
    bool ranked() const { return rank >= 0; }
    bool hinted() const { return hints > 0; }
};

// Told of every game that ends, finished or cut short.
class GameEndListener
{
public:
    virtual ~GameEndListener() = default;
    virtual void gameEnded(const GameResult &result) = 0;
};
