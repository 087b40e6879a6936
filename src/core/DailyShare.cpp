/*
 * Builds the one-line result of a game from its review. One pass over the words gathers the
 * player's count and longest length, then the parts are joined in a fixed order, those that do not
 * apply being left out.
 */
#include "DailyShare.h"

#include "GameRank.h"
#include "GameReview.h"

#include <algorithm>

namespace DailyShare {

QString text(const Day &day, const GameReview &review)
{
    qsizetype found = 0;
    qsizetype longest = 0;
    for (const SaidWord &word : review.words) {
        if (word.speaker != Speaker::Player)
            continue;
        // Words of other speakers are skipped here but still count in the total after «из».
        ++found;
        longest = std::max(longest, word.text.size());
    }
    // The archive mark wins when both flags are set.
    const QString mark = day.archive  ? QStringLiteral(" (из архива)")
                         : day.replay ? QStringLiteral(" (повтор)")
                                      : QString();
    QString text = QStringLiteral("Кронслов · слово дня ") +
                   day.date.toString(QStringLiteral("dd.MM.yyyy")) + mark +
                   QStringLiteral(" · я %1 : %2 компьютер · мои слова: %3 из %4")
                       .arg(review.player.points)
                       .arg(review.computer.points)
                       .arg(found)
                       .arg(review.words.size());
    if (longest > 0)
        text += QStringLiteral(", самое длинное — ") + GameReview::letterCount(longest);
    text += QStringLiteral(" · ") + GameRank::text(GameRank::indexOf(review));
    // Below 0 neither branch runs, and the line says nothing of hints.
    if (day.hints == 0)
        text += QStringLiteral(" · без подсказок");
    else if (day.hints > 0)
        text += QStringLiteral(" · подсказок: %1").arg(day.hints);
    return text;
}

} // namespace DailyShare
