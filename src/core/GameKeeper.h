#pragma once

#include "GameSnapshot.h"

// Told of the running game after every move that changed it (a word said,
// the countdown's next whole second, a start), so that the game can be taken
// up again after the window's close or a kill. Called on the game's thread
// inside the move: it hands the snapshot on and returns, never waiting for
// a disk.
class GameKeeper
{
public:
    virtual ~GameKeeper() = default;
    virtual void keep(const GameSnapshot &snapshot) = 0;
};
