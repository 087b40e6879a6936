#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest gap between two ticks of a timer on the window's thread: the
// longest the window could not answer while it ran. The window benches tick
// every 5 ms; the statistics' keep, a few milliseconds in all, every 1 ms.
class StopWatch
{
public:
    explicit StopWatch(int intervalMs = 5)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The gap still open counts too.
    double stop()
    {
        m_timer.stop();
        const double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
        return std::max(m_longest, now - m_last);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};
