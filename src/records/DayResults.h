#pragma once

#include "StoredGame.h"

#include <QDate>
#include <QList>
#include <QMap>

// What each date of the word of the day came to, for the archive's list:
// the game that counted on the day itself, or else the first of that date
// played out from the archive. Replays and games cut short show nothing.
struct DayResult {
    int playerScore = 0;
    int computerScore = 0;
    bool archive = false; // played from the archive, not on its day

    int margin() const { return playerScore - computerScore; }
};

class DayResults
{
public:
    // From the games newest first, as HistoryStore::games gives them.
    static QMap<QDate, DayResult> of(const QList<StoredGame> &newestFirst);
};
