#pragma once

#include <QFont>
#include <QRect>
#include <QStyle>

class QAbstractButton;
class QPaintEvent;

// Option buttons and check boxes whose captions wrap onto several lines, the
// indicator at the left, centred on the height of the control, the caption
// beside it filling the rest of the control.
namespace WrappedButtonText {

void paint(QAbstractButton *button, QStyle::PrimitiveElement indicator,
           QStyle::PixelMetric indicatorWidth, QStyle::PixelMetric indicatorHeight,
           QStyle::PixelMetric labelSpacing);

// Where the caption goes: right of the indicator, to the control's edges.
QRect textRect(const QAbstractButton *button, QStyle::PixelMetric indicatorWidth,
               QStyle::PixelMetric labelSpacing);

// Gives the button `base`, or the largest smaller size whose wrapped caption
// fits its text area.
void fitFont(QAbstractButton *button, const QFont &base, QStyle::PixelMetric indicatorWidth,
             QStyle::PixelMetric labelSpacing);

} // namespace WrappedButtonText
