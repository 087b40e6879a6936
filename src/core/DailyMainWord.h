#pragma once

#include "DailyLedger.h"
#include "MainWordDecision.h"
#include "MainWordsRead.h"

#include <QDate>

// The word of the day's start: the main word of a date from the delivered
// list (never the player's, so that added words never change it), played by
// the medium level's rules against the strong computer, a replay when the
// date has already counted.
class DailyMainWord
{
public:
    struct Decision {
        MainWordDecision word;
        QDate date;
        bool replay = false;
        bool archive = false; // an earlier date's, from DailyArchive
    };
    static Decision decide(const QDate &date, const MainWordsRead &delivered,
                           const DailyLedger &ledger);
};
