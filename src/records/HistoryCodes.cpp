/*
 * Turns times and enums into whole numbers for storage and back, where a code that no case names
 * reads as a default value instead of failing.
 */
#include "HistoryCodes.h"

namespace HistoryCodes {

qint64 timeCode(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

QDateTime timeOf(const QVariant &code)
{
    const qint64 ms = code.toLongLong();
    // 0 stands for no time, so an invalid time comes back invalid, as does a value that is no
    // number, for which toLongLong gives 0.
    return ms ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC) : QDateTime();
}

int strengthCode(Strength s)
{
    return s == Strength::Weak ? 1 : 0;
}

Strength strengthOf(int code)
{
    return code == 1 ? Strength::Weak : Strength::Strong;
}

int endingCode(GameEnding e)
{
    switch (e) {
    case GameEnding::ComputerOutOfWords:
        return 0;
    case GameEnding::Finished:
        return 1;
    case GameEnding::CutShortByNewGame:
        return 2;
    case GameEnding::CutShortByClose:
        return 3;
    }
    // Reached only by a value outside the cases above; endingOf falls back to the same ending.
    return 0;
}

GameEnding endingOf(int code)
{
    switch (code) {
    case 1:
        return GameEnding::Finished;
    case 2:
        return GameEnding::CutShortByNewGame;
    case 3:
        return GameEnding::CutShortByClose;
    default:
        return GameEnding::ComputerOutOfWords;
    }
}

int levelCode(Level l)
{
    return static_cast<int>(l);
}

Level levelOf(int code)
{
    return code == 2 ? Level::Medium : code == 3 ? Level::Hard : Level::Easy;
}

int speakerCode(Speaker s)
{
    return s == Speaker::Computer ? ComputerCode : PlayerCode;
}

Speaker speakerOf(int code)
{
    return code == ComputerCode ? Speaker::Computer : Speaker::Player;
}

} // namespace HistoryCodes
