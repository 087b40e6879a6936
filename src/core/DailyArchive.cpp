/*
 * Lists the past days whose word can still be played and decides the word of one of them, leaving
 * the choice itself to DailyMainWord. The caller passes in `today`, so no clock is read here.
 */
#include "DailyArchive.h"

#include "DailyWord.h"

namespace {

// Counts no day, so the ledger is never asked.
class NoDays : public DailyLedger
{
public:
    bool counted(const QDate &) const override { return false; }
};

} // namespace

QDate DailyArchive::firstDay()
{
    return DailyWord::epoch();
}

bool DailyArchive::holds(const QDate &date, const QDate &today)
{
    return date.isValid() && today.isValid() && date >= firstDay() && date < today;
}

QList<QDate> DailyArchive::dates(const QDate &today)
{
    QList<QDate> list;
    if (!today.isValid() || today <= firstDay())
        return list;
    list.reserve(firstDay().daysTo(today));
    // On 4 January 2026 daysTo gives 3, and the loop appends 3, 2 and 1 January.
    for (QDate d = today.addDays(-1); d >= firstDay(); d = d.addDays(-1))
        list.append(d);
    return list;
}

DailyMainWord::Decision DailyArchive::decide(const QDate &date, const QDate &today,
                                             const MainWordsRead &delivered)
{
    // Tested before `delivered` is looked at, so a date out of range gets this refusal even when
    // the list could not be read.
    if (!holds(date, today)) {
        DailyMainWord::Decision decision;
        decision.date = date;
        decision.word = MainWordDecision::refused(
            QStringLiteral("В архиве слова дня есть дни с %1 по вчерашний.")
                .arg(firstDay().toString(QStringLiteral("dd.MM.yyyy"))));
        return decision;
    }
    DailyMainWord::Decision decision = DailyMainWord::decide(date, delivered, NoDays());
    decision.replay = false;
    // Set for a refusal from DailyMainWord too.
    decision.archive = true;
    return decision;
}
