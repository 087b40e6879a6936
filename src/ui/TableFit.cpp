#include "TableFit.h"

#include <QHeaderView>
#include <QTableView>

#include <QEvent>

#include <algorithm>
#include <utility>

namespace TableFit {

namespace {

int columnsWidth(const QTableView *table)
{
    const QHeaderView *header = table->horizontalHeader();
    int width = 0;
    for (int c = 0; c < header->count(); ++c)
        width += header->sectionSize(c);
    return width;
}

// A text of several lines is as wide as its widest line.
int linesWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The width of `text` in two lines at most, broken at the space that leaves
// the wider line narrowest.
int twoLinesWidth(const QFontMetrics &metrics, const QString &text)
{
    int best = linesWidth(metrics, text);
    if (text.contains(u'\n'))
        return best;
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1))
        best = std::min(best, std::max(metrics.horizontalAdvance(text.left(at)),
                                       metrics.horizontalAdvance(text.mid(at + 1))));
    return best;
}

// Rows, and the header, one line high again.
void unwrap(QTableView *table)
{
    table->setWordWrap(false);
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setMinimumHeight(0);
}

// Rows, and the header, two lines high, their texts wrapped at spaces.
void wrapInTwoLines(QTableView *table)
{
    const QFontMetrics metrics(table->font());
    table->setWordWrap(true);
    table->verticalHeader()->setDefaultSectionSize(2 * metrics.lineSpacing() + 6);
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setMinimumHeight(2 * QFontMetrics(header->font()).lineSpacing() + 8);
}

// Fits its table again whenever the table's viewport changes width, from
// the font the table had at the start: a table on a page not yet shown has
// no width of its own to fit.
class Refit : public QObject
{
public:
    Refit(QTableView *table, double smallestPoints, Measure measure)
        : QObject(table)
        , m_table(table)
        , m_font(table->font())
        , m_smallest(smallestPoints)
        , m_measure(std::move(measure))
    {
        table->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && !m_fitting &&
            m_table->viewport()->width() != m_width) {
            m_fitting = true;
            m_width = m_table->viewport()->width();
            unwrap(m_table);
            m_table->setFont(m_font);
            m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_font).height() + 6);
            shrinkToWidth(m_table, m_smallest, m_measure);
            m_fitting = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_table;
    QFont m_font;
    double m_smallest;
    Measure m_measure;
    int m_width = -1;
    bool m_fitting = false;
};

} // namespace

void fitWhenResized(QTableView *table, double smallestPoints, Measure measure)
{
    new Refit(table, smallestPoints, std::move(measure));
}

int byContents(QTableView *table)
{
    table->resizeColumnsToContents();
    return columnsWidth(table);
}

Measure bySamples(const QStringList &samples)
{
    return [samples](QTableView *table) {
        const QFontMetrics metrics(table->font());
        const auto width = table->wordWrap() ? twoLinesWidth : linesWidth;
        const QAbstractItemModel *model = table->model();
        const int columns = std::min(model->columnCount(), int(samples.size()));
        int needed = 0;
        for (int c = 0; c < columns; ++c) {
            const QString header = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int column = std::max(width(metrics, header), width(metrics, samples[c])) + 16;
            table->horizontalHeader()->resizeSection(c, column);
            needed += column;
        }
        table->verticalHeader()->setDefaultSectionSize(
            (table->wordWrap() ? 2 * metrics.lineSpacing() : metrics.height()) + 6);
        return needed;
    };
}

void shrinkToWidth(QTableView *table, double smallestPoints, const Measure &measure)
{
    QFont font = table->font();
    // The viewport is what the columns have, the frame, the row headers and
    // any scroll bar left out.
    int needed = measure(table);
    while (needed > table->viewport()->width() && font.pointSizeF() - 0.5 >= smallestPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        table->setFont(font);
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
        needed = measure(table);
    }
    // At the smallest font, texts with spaces take two lines where they
    // must (a measure that wraps nothing changes nothing).
    if (needed > table->viewport()->width() && !table->wordWrap()) {
        wrapInTwoLines(table);
        needed = measure(table);
    }
}

} // namespace TableFit
