/*
 * Hands painting and font fitting to WrappedButtonText with the check box's metrics; both must
 * name the same width and spacing.
 */
#include "WrapCheckBox.h"

#include "WrappedButtonText.h"

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    WrappedButtonText::paint(this, QStyle::PE_IndicatorCheckBox, QStyle::PM_IndicatorWidth,
                             QStyle::PM_IndicatorHeight, QStyle::PM_CheckBoxLabelSpacing);
}

// Blank space beside the caption takes clicks too.
bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void WrapCheckBox::fitCaption(const QFont &base)
{
    WrappedButtonText::fitFont(this, base, QStyle::PM_IndicatorWidth,
                               QStyle::PM_CheckBoxLabelSpacing);
}
