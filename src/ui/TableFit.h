#pragma once

class QTableView;

// A table whose columns are as wide as their contents, made to fit the
// width its window gives it: its font shrinks by half points, to no less
// than `smallestPoints`, until no column is left beyond the right edge.
namespace TableFit {

void shrinkToWidth(QTableView *table, double smallestPoints = 7.0);

} // namespace TableFit
