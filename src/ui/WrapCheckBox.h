#pragma once

#include <QCheckBox>

// A check box whose caption wraps within the control's width.
class WrapCheckBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

    // The caption in `base`, or smaller where it would not fit the control.
    void fitCaption(const QFont &base);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
