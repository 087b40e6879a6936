/*
 * Paints a button's indicator and wrapped caption by hand, and picks the font that lets the
 * caption fit. Painting and fitting share one text rectangle, so what was measured is what is
 * drawn.
 */
#include "WrappedButtonText.h"

#include "WindowFonts.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOptionButton>

namespace WrappedButtonText {

QRect textRect(const QAbstractButton *button, QStyle::PixelMetric indicatorWidth,
               QStyle::PixelMetric labelSpacing)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const int w = button->style()->pixelMetric(indicatorWidth, &option, button);
    const int gap = button->style()->pixelMetric(labelSpacing, &option, button);
    // The extra pixel matches the indicator's offset from the left edge in `paint`. With an
    // indicator of 13 and a gap of 6, the text starts at 20.
    return button->rect().adjusted(w + gap + 1, 0, 0, 0);
}

void fitFont(QAbstractButton *button, const QFont &base, QStyle::PixelMetric indicatorWidth,
             QStyle::PixelMetric labelSpacing)
{
    const QRect area = textRect(button, indicatorWidth, labelSpacing);
    // Fitting starts from `base`, not from the button's present font, so a repeated call can also
    // make the caption larger again.
    button->setFont(WindowFonts::fittingWrapped(base, button->text(), area.size()));
}

void paint(QAbstractButton *button, QStyle::PrimitiveElement indicator,
           QStyle::PixelMetric indicatorWidth, QStyle::PixelMetric indicatorHeight,
           QStyle::PixelMetric labelSpacing)
{
    QPainter painter(button);
    QStyle *style = button->style();

    QStyleOptionButton option;
    option.initFrom(button);
    // initFrom knows only general widget state; checked and pressed have to be added, or the
    // indicator would not show them.
    option.state |= button->isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (button->isDown())
        option.state |= QStyle::State_Sunken;

    const int w = style->pixelMetric(indicatorWidth, &option, button);
    const int h = style->pixelMetric(indicatorHeight, &option, button);
    const QRect area = button->rect();
    option.rect = QRect(area.left() + 1, area.top() + (area.height() - h) / 2, w, h);
    style->drawPrimitive(indicator, &option, &painter, button);

    const QRect text = textRect(button, indicatorWidth, labelSpacing);
    painter.setPen(button->palette().color(
        button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    painter.drawText(text, flags, button->text());

    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        // The focus frame follows the wrapped text, not the whole control, with a pixel to spare
        // at either side.
        focus.rect = painter.boundingRect(text, flags, button->text()).adjusted(-1, 0, 1, 0);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, button);
    }
}

} // namespace WrappedButtonText
