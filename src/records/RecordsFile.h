#pragma once

#include <QList>
#include <QString>

class Display;

// One line of records.dat: level, margin, main word, name, each as stored.
struct RecordEntry {
    QString level;
    QString margin;
    QString word;
    QString name;
};

namespace RecordsFile {

// The numeric value of a level or margin field: the decimal number it begins
// with (an optional minus sign, then digits); 0 when it begins with none.
int fieldValue(const QString &field);

// Four items to an entry, in file order. A missing or unreadable file reads
// as the delivered empty board.
QList<RecordEntry> read(const QString &path);

// The record step at the end of a game. `folder` holds records.dat.
void EnterRecord(const QString &folder, Display &display, int level, int margin,
                 const QString &word);

} // namespace RecordsFile
