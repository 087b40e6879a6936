/*
 * Hands painting and font fitting to WrappedButtonText with the exclusive indicator's metrics;
 * both must name the same width and spacing.
 */
#include "WrapRadioButton.h"

#include "WrappedButtonText.h"

void WrapRadioButton::paintEvent(QPaintEvent *)
{
    WrappedButtonText::paint(
        this, QStyle::PE_IndicatorRadioButton, QStyle::PM_ExclusiveIndicatorWidth,
        QStyle::PM_ExclusiveIndicatorHeight, QStyle::PM_RadioButtonLabelSpacing);
}

// Blank space beside the caption takes clicks too.
bool WrapRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void WrapRadioButton::fitCaption(const QFont &base)
{
    WrappedButtonText::fitFont(this, base, QStyle::PM_ExclusiveIndicatorWidth,
                               QStyle::PM_RadioButtonLabelSpacing);
}
