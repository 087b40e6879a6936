#pragma once

#include <QDateTime>
#include <QString>

// The time left to the next word of the day, which comes at the local
// midnight: a day of 23 or 25 hours, where the clock is changed, is as long
// as the clock makes it.
namespace NextWordCountdown {

qint64 secondsLeft(const QDateTime &now);
// «Новое слово дня через 5 ч 07 мин», «… через 42 с» in its last minute.
QString text(const QDateTime &now);
// How long text() stays as it is from `now`: to the next minute it shows,
// or the next second in the last minute; never more than a minute, so that
// a window showing it wakes no more often than the text changes.
qint64 msecsToChange(const QDateTime &now);

} // namespace NextWordCountdown
