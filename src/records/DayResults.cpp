#include "DayResults.h"

QMap<QDate, DayResult> DayResults::of(const QList<StoredGame> &newestFirst)
{
    QMap<QDate, DayResult> results;
    // Oldest first, so that the first game of a kind stays.
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it) {
        const GameResult &g = it->game;
        if (!g.isDaily() || g.cutShort() || g.dailyReplay)
            continue;
        const auto found = results.constFind(g.dailyDate);
        const bool day = g.countsForDay();
        // The day's own game outranks one from the archive, whenever played.
        if (found != results.constEnd() && (found->archive == false || !day))
            continue;
        results.insert(g.dailyDate, DayResult{g.playerScore, g.computerScore, !day});
    }
    return results;
}
