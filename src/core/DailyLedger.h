#pragma once

#include <QDate>

// Whether the word of the day of a date has already counted: a game of that
// date played to its end that was no replay, in this run or an earlier one.
// Asked on the window's thread at a start, so it never waits for a writer.
class DailyLedger
{
public:
    virtual ~DailyLedger() = default;
    virtual bool counted(const QDate &date) const = 0;
};
