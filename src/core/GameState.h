#pragma once

#include "UsedWordList.h"

// The process-wide game variables. Scores are kept wider than the 16 bits a
// score needs in an ordinary game, so that a very long game cannot overflow.
struct GameState {
    UsedWordList UsedWords;
    qsizetype UsedCount() const { return UsedWords.count(); }
    int PlayerScore = 0;
    int ComputerScore = 0;
    bool GameOn = false;
    int Level = 0;        // 1 easy, 2 medium, 3 hard; 0 before the first dialog
    int WeakComputer = 0; // 0 strong, 1 weak
    double TimeLimit = 0; // seconds per move, 0 for no limit
    double TimeLeft = 0;
    bool SoundOn = false;
};
