#include "DayStreak.h"

#include <algorithm>

DayStreak DayStreak::of(QList<QDate> days, const QDate &today)
{
    days.removeIf([](const QDate &d) { return !d.isValid(); });
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    DayStreak streak;
    int run = 0;
    QDate previous;
    for (const QDate &day : days) {
        run = previous.isValid() && previous.daysTo(day) == 1 ? run + 1 : 1;
        streak.longest = std::max(streak.longest, run);
        previous = day;
    }
    // A day after today (a clock set back) still ends the run that reaches it.
    const qint64 sinceLast = previous.isValid() ? previous.daysTo(today) : 2;
    streak.current = sinceLast <= 1 ? run : 0;
    return streak;
}
