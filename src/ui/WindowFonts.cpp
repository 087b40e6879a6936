/*
 * Builds fonts from family lists and shrinks them in half-point steps until a caption fits. The
 * two named families pass through the same font builder as any other, so list, style hint and size
 * are set in one place.
 */
#include "WindowFonts.h"

#include <QFontMetricsF>
#include <QStringList>

namespace WindowFonts {

QStringList familiesFor(const QString &family)
{
    if (family == QLatin1String("Times New Roman"))
        return {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                QStringLiteral("DejaVu Serif")};
    if (family == QLatin1String("MS Sans Serif"))
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                QStringLiteral("MS Sans Serif")};
    return {family};
}

QFont font(const QString &family, qreal pointSize, bool bold)
{
    const QStringList families = familiesFor(family);
    QFont f(families.first());
    f.setFamilies(families);
    f.setStyleHint(family == QLatin1String("Times New Roman") ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont timesNewRoman(qreal pointSize, bool bold)
{
    return font(QStringLiteral("Times New Roman"), pointSize, bold);
}

QFont msSansSerif(qreal pointSize, bool bold)
{
    return font(QStringLiteral("MS Sans Serif"), pointSize, bold);
}

// A caption too wide at 8 points is measured at 7.5, 7 and 6.5; 6 is taken unmeasured. A font
// sized in pixels reports a point size of -1 and comes back unchanged.
QFont fitting(const QFont &font, const QString &text, int width)
{
    QFont f = font;
    while (f.pointSizeF() > 6.0 && QFontMetricsF(f).horizontalAdvance(text) > width)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    return f;
}

QFont fittingWrapped(const QFont &font, const QString &text, const QSize &box)
{
    // The height of a million leaves the wrapping bound by the width alone. A single word wider
    // than the box cannot wrap, so the width is checked as well as the height.
    const auto fits = [&](const QFont &f) {
        const QRectF need =
            QFontMetricsF(f).boundingRect(QRectF(0, 0, box.width(), 1.0e6), Qt::TextWordWrap, text);
        return need.width() <= box.width() && need.height() <= box.height();
    };
    QFont f = font;
    while (f.pointSizeF() > 6.0 && !fits(f))
        f.setPointSizeF(f.pointSizeF() - 0.5);
    return f;
}

QFont windowDefault()
{
    return msSansSerif(8);
}

} // namespace WindowFonts
