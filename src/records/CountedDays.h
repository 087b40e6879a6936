#pragma once

#include "DailyLedger.h"
#include "GameResult.h"

#include <QDate>
#include <QList>

#include <functional>
#include <utility>

// The dates whose word of the day has counted: a game of the day played to
// its end that was no replay. Those of this run are known the moment the
// game ends, so that the next start of that date is a replay while the
// history is still being written; those of earlier runs are asked of
// `earlierRuns` (the history), which never has to wait for this run's writer.
class CountedDays : public GameEndListener, public DailyLedger
{
public:
    explicit CountedDays(std::function<bool(const QDate &)> earlierRuns = {})
        : m_earlierRuns(std::move(earlierRuns))
    {}
    void setEarlierRuns(std::function<bool(const QDate &)> earlierRuns)
    {
        m_earlierRuns = std::move(earlierRuns);
    }

    void gameEnded(const GameResult &result) override;
    bool contains(const QDate &date) const { return m_dates.contains(date); }
    bool counted(const QDate &date) const override;

private:
    QList<QDate> m_dates;
    std::function<bool(const QDate &)> m_earlierRuns;
};
