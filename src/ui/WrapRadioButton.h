#pragma once

#include <QRadioButton>

// An option button whose caption wraps within the control's width.
class WrapRadioButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

    // The caption in `base`, or smaller where it would not fit the control.
    void fitCaption(const QFont &base);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
