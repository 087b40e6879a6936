#include "CountedDays.h"

void CountedDays::gameEnded(const GameResult &result)
{
    if (result.isDaily() && !result.dailyReplay && !result.cutShort() &&
        !m_dates.contains(result.dailyDate))
        m_dates.append(result.dailyDate);
}
