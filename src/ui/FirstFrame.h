#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Work that the first frame of a window does not show, held until that
// frame is on the screen. Threads started before it, though on other cores,
// take the process's memory map and the loader's lock from the window's
// thread while it builds the frame. The work runs once, on the turn after
// the window first paints; at the first turn of the event loop when the
// window is not shown by then; or, a window shown but never painted (its
// desktop elsewhere), after FallbackMs.
class FirstFrame : public QObject
{
public:
    static constexpr int FallbackMs = 500;

    FirstFrame(QWidget *window, std::function<void()> then);

    // The work has run.
    bool isPast() const { return m_past; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pass();

    QWidget *m_window;
    std::function<void()> m_then;
    bool m_painted = false;
    bool m_past = false;
};
