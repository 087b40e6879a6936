/*
 * Turns Enter on a focused button into a click by way of one event filter shared by the window's
 * buttons.
 */
#include "EnterClicksButton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

void EnterClicksButton::installOn(QWidget *window)
{
    auto *filter = new EnterClicksButton(window);
    // Finds the buttons that exist now, so this is called after the last one is made.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(filter);
    }
}

bool EnterClicksButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *button = qobject_cast<QPushButton *>(watched);
                button && button->isEnabled() && button->isVisible()) {
                button->click();
                // The key ends here, lest it also reach the button or its parents.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
