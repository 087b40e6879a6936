#pragma once

#include "DailyMainWord.h"
#include "MainWordsRead.h"

#include <QDate>
#include <QList>

// The archive of the word of the day: every date from the rule's first day
// (1 January 2026, day number 0, when the first word of the delivered list
// came) to yesterday. Today's date is the day's own game, a later one has
// no word yet, and an earlier one than the first never had one.
class DailyArchive
{
public:
    static QDate firstDay();
    // Newest first: yesterday down to the first day; none on the first day.
    static QList<QDate> dates(const QDate &today);
    static bool holds(const QDate &date, const QDate &today);
    // The word of `date` from the delivered list, as the day's game would
    // have it, marked as the archive's; refused for a date it does not hold.
    static DailyMainWord::Decision decide(const QDate &date, const QDate &today,
                                          const MainWordsRead &delivered);
};
