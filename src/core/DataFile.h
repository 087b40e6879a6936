#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The game's data files (words.dat, mwords.dat, records.dat) are Windows-1251
// text with CR LF line ends, read as a sequence of items: an item ends at a
// comma or a line end, blanks before it are skipped, and an item that starts
// with a double quote runs to the closing quote and loses the quotes.
namespace DataFile {

struct ReadResult {
    bool ok = false;   // false: the file is missing or could not be read
    QStringList items; // every item in file order, empty ones included
    QString error;     // why the read failed, in Russian, for the player
};

struct WriteResult {
    bool ok = false;
    QString error; // why the write failed, in Russian, for the player
};

QString decode(QByteArrayView bytes);
QByteArray encode(const QString &text);

// True when every character of the text survives a round trip through
// Windows-1251, so that writing it can never store a substitute character.
bool canEncode(const QString &text);

// True when writing the text as a line on its own reads back as exactly one
// item equal to it: encodable, no comma, no line break, no leading blank or
// double quote, no trailing blank.
bool canHoldItem(const QString &text);

QStringList parseItems(QByteArrayView bytes);
ReadResult readItems(const QString &path);

// Appends the text and CR LF at the end of the file, creating it if needed.
// A last line left without its line end is ended first, so that the new text
// never joins it.
WriteResult appendLine(const QString &path, const QString &text);

QString fileErrorText(const QString &fileName, const QString &detail);

} // namespace DataFile
