#include "NextWordCountdown.h"

#include <QTimeZone>

qint64 NextWordCountdown::secondsLeft(const QDateTime &now)
{
    // The start of tomorrow in the zone of `now`; where a zone skips
    // midnight itself, the first moment of the new day that exists.
    const QDateTime next = now.date().addDays(1).startOfDay(now.timeZone());
    return std::max<qint64>(0, now.secsTo(next));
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
