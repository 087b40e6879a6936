#pragma once

#include <QObject>

class QWidget;

// Enter on a focused push button presses it, as Space does: the keyboard
// behaviour players know from the Windows desktop. Installed on every push
// button of a window; no button is a default button, so Enter elsewhere keeps
// the focused control's own meaning.
class EnterClicksButton : public QObject
{
    Q_OBJECT
public:
    // Watches every push button of `window`; owned by it.
    static void installOn(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
