/*
 * Holds the records table and picks one level's entries out of it for the ten rows; load() has to
 * run before showLevel(), which sorts at its end.
 */
#include "HonourBoard.h"

#include <utility>

void HonourBoard::load(const QString &recordsPath)
{
    m_table = RecordsFile::read(recordsPath);
}

void HonourBoard::showLevel(int level)
{
    // The last row filled, -1 while there is none.
    int r = -1;
    for (const RecordEntry &entry : std::as_const(m_table)) {
        if (RecordsFile::fieldValue(entry.level) != level)
            continue;
        // Ten rows: later entries of the level are kept in the file but not shown.
        if (r + 1 >= static_cast<int>(m_rows.size()))
            break;
        ++r;
        m_rows[r] = Row{entry.margin, entry.word, entry.name};
    }
    sort();
}

void HonourBoard::sort()
{
    // Pass i carries the highest margin left up to row i.
    for (int i = 0; i <= 8; ++i) {
        for (int j = 8; j >= i; --j) {
            if (RecordsFile::fieldValue(m_rows[j + 1].margin) >
                RecordsFile::fieldValue(m_rows[j].margin))
                std::swap(m_rows[j], m_rows[j + 1]);
        }
    }
}
