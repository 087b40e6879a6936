/*
 * Turns a draw between 0 and 1 into a one-based position in the list and picks that entry; a
 * failed read or an empty list ends in a decision without a draw.
 */
#include "DrawnMainWord.h"

#include "Rounding.h"

#include <algorithm>

float DrawnMainWord::seedOf(int msecsSinceMidnight)
{
    const int wholeSeconds = msecsSinceMidnight / 1000;
    return static_cast<float>(wholeSeconds);
}

QString DrawnMainWord::pick(const QStringList &entries, float r)
{
    const qsizetype count = entries.size();
    const float span = static_cast<float>(count - 1);
    const float product = r * span;
    // With 5 entries and r = 0.3 the position is 2.2, which rounds to 2, the second entry. The
    // first and last entries each get half the share of an inner one.
    const float position = product + 1.0f;
    // Single-precision rounding can reach past the last entry of a huge list.
    const qsizetype index =
        std::clamp<qsizetype>(static_cast<qsizetype>(roundHalfEven(position)), 1, count);
    return entries.at(index - 1);
}

MainWordDecision DrawnMainWord::decide(const MainWordsRead &list,
                                       const std::function<float()> &draw)
{
    if (list.status == MainWordsRead::Status::Failed)
        return MainWordDecision::refused(list.error);
    const QStringList entries = list.entries();
    if (entries.isEmpty())
        return MainWordDecision::noMainWords();
    return MainWordDecision::chosen(pick(entries, draw()));
}
