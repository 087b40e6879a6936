#include "DailyShare.h"

#include "GameReview.h"

#include <algorithm>

namespace DailyShare {

QString text(const QDate &date, bool replay, const GameReview &review)
{
    qsizetype found = 0;
    qsizetype longest = 0;
    for (const SaidWord &word : review.words) {
        if (word.speaker != Speaker::Player)
            continue;
        ++found;
        longest = std::max(longest, word.text.size());
    }
    QString text = QStringLiteral("Кронслов · слово дня ") +
                   date.toString(QStringLiteral("dd.MM.yyyy")) +
                   (replay ? QStringLiteral(" (повтор)") : QString()) +
                   QStringLiteral(" · я %1 : %2 компьютер · мои слова: %3 из %4")
                       .arg(review.player.points)
                       .arg(review.computer.points)
                       .arg(found)
                       .arg(review.words.size());
    if (longest > 0)
        text += QStringLiteral(", самое длинное — ") + GameReview::letterCount(longest);
    return text;
}

} // namespace DailyShare
