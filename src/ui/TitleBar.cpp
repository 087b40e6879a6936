#include "TitleBar.h"

#include <QApplication>
#include <QFontMetrics>

namespace TitleBar {

namespace {

// Qt keeps the platform's title bar font under the class name of its own
// subwindows' title bars; where the platform gives none, that name has the
// application's font.
constexpr const char *CaptionClass = "QMdiSubWindowTitleBar";

} // namespace

bool fontKnown()
{
    return QApplication::font(CaptionClass) != QApplication::font();
}

QFont font()
{
    if (fontKnown())
        return QApplication::font(CaptionClass);
    QFont caption = QApplication::font();
    caption.setBold(true);
    if (caption.pointSizeF() > 0)
        caption.setPointSizeF(caption.pointSizeF() * 1.2);
    else
        caption.setPixelSize(caption.pixelSize() * 6 / 5);
    return caption;
}

int widthFor(const QString &title)
{
    return QFontMetrics(font()).horizontalAdvance(title) + ButtonsWidth;
}

} // namespace TitleBar
