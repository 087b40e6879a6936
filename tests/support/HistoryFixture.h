#pragma once

#include "GameResult.h"

#include <QDateTime>

// Games as the game-end event gives them, for the history's tests.
namespace HistoryFixture {

// A fixed day, so that the order of the games is the order they are made in.
inline QDateTime minute(int n)
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).addSecs(60LL * n);
}

// Game number `n`: ended at minute(n), the player's words first, then the
// computer's, alternating where both have some.
inline GameResult game(int n, Level level, Strength strength, const QStringList &playerWords,
                       const QStringList &computerWords,
                       GameEnding ending = GameEnding::ComputerOutOfWords)
{
    GameResult g;
    g.level = level;
    g.strength = strength;
    g.timeLimit = level == Level::Hard ? 30 : 0;
    g.mainWord = QStringLiteral("КРОНСЛОВ");
    for (qsizetype i = 0; i < std::max(playerWords.size(), computerWords.size()); ++i) {
        if (i < playerWords.size()) {
            g.words.append({playerWords[i], Speaker::Player});
            g.playerScore += int(playerWords[i].size());
        }
        if (i < computerWords.size()) {
            g.words.append({computerWords[i], Speaker::Computer});
            g.computerScore += int(computerWords[i].size());
        }
    }
    g.ending = ending;
    g.startedAt = minute(n).addSecs(-50);
    g.endedAt = minute(n);
    return g;
}

// A game of the given scores, without words.
inline GameResult scored(int n, Level level, Strength strength, int player, int computer,
                         GameEnding ending = GameEnding::ComputerOutOfWords)
{
    GameResult g = game(n, level, strength, {}, {}, ending);
    g.playerScore = player;
    g.computerScore = computer;
    return g;
}

} // namespace HistoryFixture
