#pragma once

#include "GameResult.h"

#include <QDate>
#include <QList>

// The dates whose word of the day has counted in this run: a game of the day
// played to its end that was no replay. Known the moment the game ends, so
// that the next start of that date is a replay even while the history is
// still being written.
class CountedDays : public GameEndListener
{
public:
    void gameEnded(const GameResult &result) override;
    bool contains(const QDate &date) const { return m_dates.contains(date); }

private:
    QList<QDate> m_dates;
};
