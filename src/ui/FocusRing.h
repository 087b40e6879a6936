#pragma once

#include <QFocusFrame>
#include <QPointer>

// The keyboard's place in a window, drawn inside the control that holds it: a
// black ring inside a white one, so that one of the two stands out from the
// light yellow lists, the buttons and the night sky alike. Being a focus
// frame, it is no control of its own to the mouse, the keyboard or a screen
// reader.
class FocusRing : public QFocusFrame
{
    Q_OBJECT
public:
    // Follows the focus among the controls of `window`; owned by the control
    // it surrounds.
    static void installOn(QWidget *window);

    // The control it surrounds, if any.
    QWidget *target() const { return parentWidget(); }

    static constexpr int BandWidth = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QWidget *target);
    void surround(QWidget *target);
};
