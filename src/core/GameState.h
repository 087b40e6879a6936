#pragma once

#include "UsedWordList.h"

// The process-wide game variables. Scores are kept wider than the 16 bits a
// score needs in an ordinary game, so that a very long game cannot overflow.
struct GameState {
    UsedWordList usedWords;
    qsizetype usedCount() const { return usedWords.count(); }
    int playerScore = 0;
    int computerScore = 0;
    bool gameOn = false;
    int level = 0;        // 1 easy, 2 medium, 3 hard; 0 before the first dialog
    int weakComputer = 0; // 0 strong, 1 weak
    double timeLimit = 0; // seconds per move, 0 for no limit
    double timeLeft = 0;
    bool soundOn = false;
};
