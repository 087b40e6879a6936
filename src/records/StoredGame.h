#pragma once

#include "GameResult.h"

#include <QtGlobal>

// A game as the history keeps it: its row number and what its end told.
// Lists of many games leave `game.words` empty; the words of one game are
// read when its review is opened.
struct StoredGame {
    qint64 id = 0;
    GameResult game;
};
