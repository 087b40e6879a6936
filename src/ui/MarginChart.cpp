/*
 * Draws the margins of recent games as bars about a zero line and gives the same facts in words
 * for the tooltip and screen readers. setMargins stores the list, refreshes both texts and asks
 * for a repaint. The geometry is worked out afresh from m_margins and the widget's present size:
 * zeroLine places the line, barRects stands one rectangle on it for each margin, and paintEvent
 * only colours them. No geometry is kept, so a resize needs no extra step here.
 */
#include "MarginChart.h"

#include "HistoryStats.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QColor WinColour(40, 140, 60);
const QColor LossColour(190, 50, 50);
constexpr int Padding = 6;

// The greatest win and the greatest loss, the two parts of the chart's range.
struct Extent {
    // Callers unpack the result by position as [up, down], so the order of these two fields
    // matters.
    int up = 0;
    int down = 0;
};

Extent extentOf(const QList<int> &margins)
{
    // Both parts start at zero, so games that all went one way still have the line in their range:
    // 5 and 12 give up 12 and down 0.
    Extent extent;
    for (int m : margins) {
        extent.up = std::max(extent.up, m);
        extent.down = std::max(extent.down, -m);
    }
    return extent;
}

// "+5", "−3", "0": the typographic minus reads better than a hyphen.
QString signedText(int margin)
{
    if (margin > 0)
        return u'+' + QString::number(margin);
    if (margin < 0)
        return QChar(0x2212) + QString::number(-margin);
    return QStringLiteral("0");
}

} // namespace

MarginChart::MarginChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MarginChart"));
    setAccessibleName(QStringLiteral("График разницы очков последних игр"));
    setMargins({});
}

void MarginChart::setMargins(const QList<int> &oldestFirst)
{
    m_margins = oldestFirst;
    setAccessibleDescription(textAlternative());
    setToolTip(textAlternative());
    update();
}

QSize MarginChart::sizeHint() const
{
    return {400, 160};
}

QSize MarginChart::minimumSizeHint() const
{
    return {200, 80};
}

QRect MarginChart::plotArea() const
{
    return rect().adjusted(Padding, Padding, -Padding, -Padding);
}

// With a plot 148 pixels high starting at y = 6 and the margins 30 and −10, the line lies 148 * 30
// / 40 = 111 pixels down, at y = 117.
int MarginChart::zeroLine() const
{
    const QRect area = plotArea();
    const auto [up, down] = extentOf(m_margins);
    // No games, or draws alone, leave no range to divide by, so the line goes through the middle.
    if (up + down == 0)
        return area.top() + area.height() / 2;
    // The line parts the height as the greatest win and loss part the range.
    return area.top() + static_cast<int>(std::lround(double(area.height()) * up / (up + down)));
}

QList<QRect> MarginChart::barRects() const
{
    QList<QRect> bars;
    if (m_margins.isEmpty())
        return bars;
    const QRect area = plotArea();
    const auto [up, down] = extentOf(m_margins);
    const int range = up + down;
    const int zero = zeroLine();
    // A slot for each game the chart can hold, so that a bar keeps its width
    // as games come and a first game is not one bar across the whole chart.
    const qsizetype slots = std::max<qsizetype>(m_margins.size(), HistoryStats::ChartGames);
    const double step = double(area.width()) / double(slots);
    // A fifth of the slot parts the bars, one pixel at the least: a step of 4 gives 1, a step of
    // 10 gives 2. Narrower slots get no gap, which would eat up the bar.
    const int gap = step >= 4 ? std::max(1, static_cast<int>(step / 5)) : 0;
    for (qsizetype i = 0; i < m_margins.size(); ++i) {
        // Both edges are rounded from the exact step, so rounding errors do not add up along the
        // row and neighbouring slots meet.
        const int left = area.left() + static_cast<int>(std::lround(step * double(i)));
        const int right = area.left() + static_cast<int>(std::lround(step * double(i + 1)));
        const int m = m_margins[i];
        // The scale is that of zeroLine, so bars of both signs fit the plot: over 148 pixels and a
        // range of 40, a margin of 30 is 111 high and −10 is 37.
        const int height =
            range == 0 ? 0
                       : static_cast<int>(std::lround(double(area.height()) * std::abs(m) / range));
        const int width = std::max(1, right - left - gap);
        bars << (m >= 0 ? QRect(left, zero - height, width, height)
                        : QRect(left, zero, width, height));
    }
    return bars;
}

QString MarginChart::textAlternative() const
{
    if (m_margins.isEmpty())
        return QStringLiteral("Законченных игр пока нет.");
    const auto won =
        std::count_if(m_margins.cbegin(), m_margins.cend(), [](int m) { return m > 0; });
    const auto lost =
        std::count_if(m_margins.cbegin(), m_margins.cend(), [](int m) { return m < 0; });
    QStringList each;
    for (int m : m_margins)
        each << signedText(m);
    return QStringLiteral("Последние законченные игры: %1, от давней к последней. Побед %2, "
                          "поражений %3, ничьих %4. Разница очков: %5.")
        .arg(m_margins.size())
        .arg(won)
        .arg(lost)
        .arg(m_margins.size() - won - lost)
        .arg(each.join(QStringLiteral(", ")));
}

void MarginChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRect area = plotArea();
    const QList<QRect> bars = barRects();
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const QRect &bar = bars[i];
        const int m = m_margins[i];
        if (m > 0) {
            p.fillRect(bar, WinColour);
        } else if (m < 0) {
            // The hatch brush leaves its gaps unpainted; white under it keeps the pattern the same
            // whatever the palette's base colour.
            p.fillRect(bar, Qt::white);
            p.fillRect(bar, QBrush(LossColour, Qt::BDiagPattern));
            p.setPen(LossColour);
            // An outline drawn with a one-pixel pen reaches a pixel beyond the rectangle's width
            // and height, hence the shrinking.
            p.drawRect(bar.adjusted(0, 0, -1, -1));
        } else {
            // A draw: a dash across the line.
            p.setPen(QPen(palette().text().color(), 2));
            p.drawLine(bar.left(), zeroLine() - 3, bar.right(), zeroLine() - 3);
        }
    }
    p.setPen(QPen(palette().text().color(), 1));
    p.drawLine(area.left(), zeroLine(), area.right(), zeroLine());
    if (m_margins.isEmpty())
        p.drawText(area, Qt::AlignCenter, textAlternative());
}
