#include "TableFit.h"

#include <QHeaderView>
#include <QTableView>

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

} // namespace

void shrinkToWidth(QTableView *table, double smallestPoints)
{
    QFont font = table->font();
    // The viewport is what the columns have, the frame, the row headers and
    // any scroll bar left out.
    while (columnsWidth(table) > table->viewport()->width() &&
           font.pointSizeF() - 0.5 >= smallestPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        table->setFont(font);
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
        table->resizeColumnsToContents();
    }
}

} // namespace TableFit
