#pragma once

#include "MainWordDecision.h"
#include "MainWordsRead.h"

#include <QString>
#include <QStringList>

#include <functional>

// The medium level's main word: an entry of the list drawn at random, the
// draw seeded with the whole seconds of the time of day at the start.
class DrawnMainWord
{
public:
    static float seedOf(int msecsSinceMidnight);
    // The entry that the draw `r` (0 <= r < 1) falls on; `entries` is not empty.
    static QString pick(const QStringList &entries, float r);
    // The entry of `list` drawn; `draw` is asked only when there is one to draw.
    static MainWordDecision decide(const MainWordsRead &list, const std::function<float()> &draw);
};
