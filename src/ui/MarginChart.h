#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

// The margins of the last games as bars above and below a zero line, oldest
// at the left. A won game's bar is filled and rises, a lost one's is hatched
// and falls, a draw is a short dash on the line: told apart by more than
// colour. Painted here rather than with Qt Charts, which is GPL-3 only and
// brings the OpenGL modules along for one bar chart. Its accessible
// description says in words what it shows.
class MarginChart : public QWidget
{
    Q_OBJECT
public:
    explicit MarginChart(QWidget *parent = nullptr);

    void setMargins(const QList<int> &oldestFirst);
    const QList<int> &margins() const { return m_margins; }

    // Where the bars and the zero line are drawn in the widget as it is now
    // sized: one rectangle a margin, in order; a draw's is of no height.
    QList<QRect> barRects() const;
    int zeroLine() const;

    // What a screen reader is given: the count, the wins and losses, and
    // every margin in order.
    QString textAlternative() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect plotArea() const;

    QList<int> m_margins;
};
