#pragma once

#include "RecordsFile.h"

#include <QList>
#include <QString>

#include <array>

// The data behind the honour board window: `table` as read when the
// window is created, and the ten rows it shows.
class HonourBoard
{
public:
    struct Row {
        QString margin; // `draw1(i)`
        QString word;   // `draw2(i)`
        QString name;   // `draw3(i)`
    };

    // Fills `table` from the file and leaves the rows alone; the window
    // calls showLevel(1) after it. A missing or unreadable file gives the
    // delivered empty board.
    void load(const QString &recordsPath);
    // Fills one row per entry of the level, in table order and at most ten,
    // then sorts. Rows the level does not reach keep what they showed.
    void showLevel(int level);
    // Bubble sort of the ten rows, highest margin first; equal margins keep
    // their order.
    void sort();

    const std::array<Row, 10> &rows() const { return m_rows; }
    const QList<RecordEntry> &table() const { return m_table; }

private:
    QList<RecordEntry> m_table;
    std::array<Row, 10> m_rows;
};
