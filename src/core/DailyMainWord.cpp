/*
 * Turns a date and the outcome of reading the main words into a chosen word or a refusal with its
 * reason; the ledger is asked only once there is a word.
 */
#include "DailyMainWord.h"

#include "DailyWord.h"

DailyMainWord::Decision DailyMainWord::decide(const QDate &date, const MainWordsRead &delivered,
                                              const DailyLedger &ledger)
{
    Decision decision;
    // Set first, so that a refusal carries its date too.
    decision.date = date;
    if (delivered.status != MainWordsRead::Status::Ok) {
        decision.word = MainWordDecision::refused(delivered.error);
        return decision;
    }
    const QString word = DailyWord::wordOf(date, delivered.items());
    if (word.isEmpty()) {
        decision.word = MainWordDecision::refused(
            QStringLiteral("Слово дня выбрать не из чего: список главных слов пуст."));
        return decision;
    }
    decision.word = MainWordDecision::chosen(word);
    decision.replay = ledger.counted(date);
    return decision;
}
