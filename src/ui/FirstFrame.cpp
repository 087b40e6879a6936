#include "FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

FirstFrame::FirstFrame(QWidget *window, std::function<void()> then)
    : QObject(window)
    , m_window(window)
    , m_then(std::move(then))
{
    m_window->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        if (!m_window->isVisible())
            pass();
    });
    QTimer::singleShot(FallbackMs, this, &FirstFrame::pass);
}

bool FirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The window is painted before its controls: the turn after this one
    // comes once the whole frame has been handed to the window system.
    if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, &FirstFrame::pass);
    }
    return false;
}

void FirstFrame::pass()
{
    if (m_past)
        return;
    m_past = true;
    m_window->removeEventFilter(this);
    m_then();
}
