#pragma once

#include <QDateTime>
#include <QLabel>

#include <functional>

class QTimer;

// The time left to the next word of the day (NextWordCountdown), kept
// current while it is shown: it wakes when its text changes, each minute and
// each second of the last one, and not at all while hidden.
class NextWordLabel : public QLabel
{
    Q_OBJECT
public:
    explicit NextWordLabel(QWidget *parent = nullptr);

    // Where the time comes from; the local clock by default.
    void setClock(std::function<QDateTime()> clock);
    // The text as it is now, and the wait for its next change.
    void refreshText();
    // How many times it has woken to change its text.
    int wakes() const { return m_wakes; }
    QTimer *timer() const { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    std::function<QDateTime()> m_clock;
    int m_wakes = 0;
};
