/*
 * Remembers this run's counted dates, each once, and asks the optional callback about others.
 */
#include "CountedDays.h"

void CountedDays::gameEnded(const GameResult &result)
{
    if (result.countsForDay() && !m_dates.contains(result.dailyDate))
        m_dates.append(result.dailyDate);
}

bool CountedDays::counted(const QDate &date) const
{
    return contains(date) || (m_earlierRuns && m_earlierRuns(date));
}
