#pragma once

#include "RecordsFile.h"

#include <QList>
#include <QString>

#include <array>

// The data behind the honour board window: `RecordTable` as read when the
// window is created, and the ten rows it shows.
class HonourBoard {
public:
    struct Row {
        QString margin; // `draw1(i)`
        QString word;   // `draw2(i)`
        QString name;   // `draw3(i)`
    };

    void load(const QString &recordsPath);
    void ShowLevel(int level);
    void Sort();

    const std::array<Row, 10> &rows() const { return m_rows; }
    const QList<RecordEntry> &RecordTable() const { return m_table; }

private:
    QList<RecordEntry> m_table;
    std::array<Row, 10> m_rows;
};
