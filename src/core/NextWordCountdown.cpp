#include "NextWordCountdown.h"

#include <QTimeZone>

#include <algorithm>

namespace {

// The start of tomorrow in the zone of `now`; where a zone skips midnight
// itself, the first moment of the new day that exists.
QDateTime nextWordAt(const QDateTime &now)
{
    return now.date().addDays(1).startOfDay(now.timeZone());
}

} // namespace

qint64 NextWordCountdown::secondsLeft(const QDateTime &now)
{
    return std::max<qint64>(0, now.secsTo(nextWordAt(now)));
}

qint64 NextWordCountdown::msecsToChange(const QDateTime &now)
{
    const qint64 msecs = now.msecsTo(nextWordAt(now));
    const qint64 left = secondsLeft(now);
    // The number of seconds left at which the text next changes: one less
    // in the last minute, else the whole minutes below the one shown
    // (rounded up), the last of them the first second the seconds show.
    qint64 next = left - 1;
    if (left >= 60) {
        const qint64 minutes = (left + 59) / 60;
        next = std::max<qint64>(59, (minutes - 1) * 60);
    }
    // In its last second the text changes with the date, at midnight.
    if (left == 0)
        return std::clamp<qint64>(msecs, 1, 1000);
    // secondsLeft drops to `next` once fewer than next + 1 whole seconds remain.
    return std::clamp<qint64>(msecs - (next + 1) * 1000 + 1, 1, qint64{60000});
}

QString NextWordCountdown::text(const QDateTime &now)
{
    const qint64 left = secondsLeft(now);
    if (left < 60)
        return QStringLiteral("Новое слово дня через %1 с").arg(left);
    // Rounded up: "0 мин" would come a minute early.
    const qint64 minutes = (left + 59) / 60;
    return QStringLiteral("Новое слово дня через %1 ч %2 мин")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
