/*
 * Shows a countdown text and sleeps until that text is due to change. Construction, a new clock,
 * the timer and showing all go through refreshText(), which keeps the text in m_full, puts it on
 * the label directly or through fit(), and sets the next wait. A hidden label has no timer running
 * and puts its fitting off until it is shown.
 */
#include "NextWordLabel.h"

#include "NextWordCountdown.h"

#include <QTimer>

#include <algorithm>

NextWordLabel::NextWordLabel(QWidget *parent)
    : QLabel(parent)
    , m_timer(new QTimer(this))
{
    // refreshText() starts it anew each time, as the wait differs from one change to the next.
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
    // One reading serves both the text and the wait, so the two can't disagree.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString text = NextWordCountdown::text(now);
    if (text != m_full) {
        m_full = text;
        setAccessibleName(text);
        if (m_fitted)
            fit();
        else
            setText(text);
    }
    if (isVisible())
        m_timer->start(int(NextWordCountdown::msecsToChange(now)));
    else
        m_timer->stop();
}

void NextWordLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    // refreshText() fits only a changed text, so a fitting put off has to be done here.
    if (m_fitDue)
        fit();
    refreshText();
}

void NextWordLabel::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    m_timer->stop();
}

void NextWordLabel::setFitted(const QFont &font)
{
    m_fitted = true;
    m_fittedFont = font;
    fit();
}

void NextWordLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_fitted)
        fit();
}

void NextWordLabel::fit()
{
    // Each size tried loads a font: a hidden label is fitted when shown.
    if (!isVisible()) {
        m_fitDue = true;
        setText(m_full);
        return;
    }
    m_fitDue = false;
    const qsizetype cut = m_full.indexOf(QStringLiteral(" через "));
    // The line break takes the place of the space before "через".
    const QString twoLines = cut > 0 ? m_full.left(cut) + u'\n' + m_full.mid(cut + 1) : m_full;
    const QRect box = contentsRect();
    QFont font = m_fittedFont;
    // Both layouts are tried at each size before going half a point down: two lines at 12 points
    // win over one line at 11.5.
    for (qreal points = m_fittedFont.pointSizeF(); points >= MinPoints; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetrics metrics(font);
        for (const QString &text : {m_full, twoLines}) {
            const QStringList lines = text.split(u'\n');
            int widest = 0;
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
            if (widest <= box.width() &&
                metrics.height() + (lines.size() - 1) * metrics.lineSpacing() <= box.height()) {
                setFont(font);
                setText(text);
                return;
            }
        }
    }
    // Nothing fitted, so the smallest size is used regardless.
    font.setPointSizeF(MinPoints);
    setFont(font);
    setText(twoLines);
}
