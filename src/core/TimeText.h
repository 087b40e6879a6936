#pragma once

#include <QLocale>
#include <QString>

// The per-move time limit as typed for a new game and as the countdown first
// shows it.
namespace TimeText {

// Far above any real game, and small enough that subtracting a tenth always
// changes the value and the whole seconds always print without an exponent.
constexpr double MaxLimit = 1000000.0;

// The number the text begins with, blanks ignored anywhere: an optional sign,
// digits with a point as the decimal separator, an optional exponent. Reading
// stops at the first character that does not fit; no number gives 0. A value
// too large for a double reads as infinity, one too small as 0.
double parse(const QString &text);

// A limit of seconds as a plain decimal number: no exponent, no group
// separator, the locale's decimal separator, as few digits as read back
// exactly (30 -> "30", 2.5 -> "2,5" in a Russian locale).
QString format(double seconds, const QLocale &locale);

} // namespace TimeText
