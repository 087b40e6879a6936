#include "NextWordLabel.h"

#include "NextWordCountdown.h"

#include <QTimer>

NextWordLabel::NextWordLabel(QWidget *parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // Woken to the millisecond: a coarse timer could show the old minute
    // for a second.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        ++m_wakes;
        refreshText();
    });
    refreshText();
}

void NextWordLabel::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    refreshText();
}

void NextWordLabel::refreshText()
{
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString text = NextWordCountdown::text(now);
    if (text != this->text()) {
        setText(text);
        setAccessibleName(text);
    }
    if (isVisible())
        m_timer->start(int(NextWordCountdown::msecsToChange(now)));
    else
        m_timer->stop();
}

void NextWordLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    refreshText();
}

void NextWordLabel::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    m_timer->stop();
}
