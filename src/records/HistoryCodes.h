#pragma once

#include "GameResult.h"

#include <QDateTime>
#include <QVariant>

// The codes history.sqlite keeps for the game's values: fixed here, whatever
// the enums' order becomes, since files written by every earlier version are
// read with them.
namespace HistoryCodes {

// Whole numbers: read back ten thousand times at a window's opening, a
// number costs nothing, a date in text a parse and a time zone.
qint64 timeCode(const QDateTime &time);
QDateTime timeOf(const QVariant &code);

int strengthCode(Strength s);
Strength strengthOf(int code);
int endingCode(GameEnding e);
GameEnding endingOf(int code);
// Levels are kept as the enum's values, 1 to 3.
int levelCode(Level l);
Level levelOf(int code);
int speakerCode(Speaker s);
Speaker speakerOf(int code);

// The speaker codes as SQL sees them, for queries that test them.
constexpr int PlayerCode = 1;
constexpr int ComputerCode = 2;

} // namespace HistoryCodes
