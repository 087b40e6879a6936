#pragma once

#include <QString>

// A question the window puts to the player on the core's behalf.
struct PlayerQuestion {
    QString text;
    QString title;
};
