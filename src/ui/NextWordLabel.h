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
    // Fitted to its box: on one line in `font` where that fits, else on two
    // ("… / через …"), the font made smaller down to MinPoints as needed.
    void setFitted(const QFont &font);
    static constexpr qreal MinPoints = 6.0;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fit();

    QTimer *m_timer;
    QString m_full;
    bool m_fitted = false;
    bool m_fitDue = false;
    QFont m_fittedFont;
    std::function<QDateTime()> m_clock;
    int m_wakes = 0;
};
