#pragma once

#include "UsedWordList.h"

#include <QString>

// The three levels, numbered as the records file keeps them.
enum class Level : int {
    Easy = 1,
    Medium = 2,
    Hard = 3,
};

enum class Strength {
    Strong, // no limit on the length of the computer's words
    Weak,   // the computer's words are kept short at random
};

// What the board shows of the run's games and what the moves go by. Scores
// are kept wider than the 16 bits a score needs in an ordinary game, so that
// a very long game cannot overflow.
struct GameState {
    // The banner as shown: the prompt before the first game, the main word in
    // capitals during a game, the result after it. Moves read it as the
    // letters to make words from, whichever of these it is; the game's own
    // main word is its result's (GameResult::mainWord).
    QString banner = QStringLiteral("Нажмите кнопку \"Новая игра\"...");
    UsedWordList usedWords;
    qsizetype usedCount() const { return usedWords.count(); }
    int playerScore = 0;
    int computerScore = 0;
    bool gameOn = false;
    Level level = Level::Easy;
    Strength strength = Strength::Strong;
    double timeLimit = 0; // seconds per move, 0 for no limit
    double timeLeft = 0;
    bool soundOn = false;
};
