#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The windows are drawn with the fonts of the classic Windows look. Those
// families are not on a Linux desktop, so each is asked for through a family
// list that starts with a metric-compatible or Cyrillic-complete stand-in.
namespace WindowFonts {

// "Times New Roman", "MS Sans Serif" or any other family name; an unknown
// family is asked for as it is.
QFont font(const QString &family, qreal pointSize, bool bold = false);

QFont timesNewRoman(qreal pointSize, bool bold = false);
QFont msSansSerif(qreal pointSize, bool bold = false);

// What a control without a font of its own shows: "MS Sans Serif" 8 point.
QFont windowDefault();

QStringList familiesFor(const QString &family);

// The stand-ins are wider than the families they replace; a caption that would overflow
// its button is given the largest half-point size below `font`'s that fits
// `width` pixels, but never less than 6 points.
QFont fitting(const QFont &font, const QString &text, int width);
// The same for a caption that wraps at blanks within `box`.
QFont fittingWrapped(const QFont &font, const QString &text, const QSize &box);

} // namespace WindowFonts
