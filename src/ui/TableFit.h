#pragma once

#include <QStringList>

#include <functional>

class QTableView;

// A table made to fit the width its window gives it: its font shrinks by
// half points, to no less than `smallestPoints`, until no column is left
// beyond the right edge, its columns measured again at every size; at the
// smallest, its rows and header take two lines, wrapped at spaces.
namespace TableFit {

// Sets the columns' widths for the table's present font and returns the
// width they need, which a last column that stretches may hide.
using Measure = std::function<int(QTableView *)>;

// Columns as wide as their contents.
int byContents(QTableView *table);
// Columns as wide as their header or `samples[c]`, whichever is wider (in
// two lines where the table wraps its words): a long table is measured
// without reading its rows.
Measure bySamples(const QStringList &samples);

void shrinkToWidth(QTableView *table, double smallestPoints = 7.0,
                   const Measure &measure = byContents);
// Fits `table` as `shrinkToWidth` does whenever its width changes, starting
// each time from the font it has now.
void fitWhenResized(QTableView *table, double smallestPoints, Measure measure);

} // namespace TableFit
