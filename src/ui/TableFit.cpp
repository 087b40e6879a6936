#include "TableFit.h"

#include <QHeaderView>
#include <QTableView>

namespace TableFit {

namespace {

int columnsWidth(const QTableView *table)
{
    const QHeaderView *header = table->horizontalHeader();
    int width = 2 * table->frameWidth();
    for (int c = 0; c < header->count(); ++c)
        width += header->sectionSize(c);
    if (table->verticalHeader()->isVisible())
        width += table->verticalHeader()->width();
    return width;
}

} // namespace

void shrinkToWidth(QTableView *table, double smallestPoints)
{
    QFont font = table->font();
    while (columnsWidth(table) > table->width() && font.pointSizeF() - 0.5 >= smallestPoints) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        table->setFont(font);
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
        table->resizeColumnsToContents();
    }
}

} // namespace TableFit
