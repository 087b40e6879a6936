#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The game's data files (words.dat, mwords.dat, records.dat) are Windows-1251
// text with CR LF line ends, read as a sequence of items: an item ends at a
// comma or a line end, blanks before it are skipped, and an item that starts
// with a double quote runs to the closing quote and loses the quotes.
namespace DataFile {

// How a file's text is stored. Decided once, when the file is read, and kept
// for every later append and rewrite, so that a file never mixes two.
enum class Encoding {
    Ascii,       // no byte above 0x7F yet: either will do
    Utf8,        // with or without a byte order mark
    Windows1251, // the game's own
};

struct Decided {
    Encoding encoding = Encoding::Ascii;
    qsizetype badLines = 0; // lines of a UTF-8 file that are no UTF-8, left out
};

struct ReadResult {
    bool ok = false;   // false: the file is missing or could not be read
    QStringList items; // every item in file order, empty ones included
    QString error;     // why the read failed, in Russian, for the player
    Encoding encoding = Encoding::Ascii;
    qsizetype badLines = 0;
};

struct WriteResult {
    bool ok = false;
    QString error; // why the write failed, in Russian, for the player
};

// A file is UTF-8 when it starts with a byte order mark, or when of its lines
// with a byte above 0x7F more are valid UTF-8 than not (a character cut short
// at the end of a line, as a damaged file may have, is allowed); the others
// are then bad lines, which reading leaves out. A file with high bytes that
// is not UTF-8 is Windows-1251.
Decided decideEncoding(QByteArrayView bytes);
bool looksLikeUtf8(QByteArrayView bytes);
QString decode(QByteArrayView bytes);
QString decode(QByteArrayView bytes, Encoding encoding);
QByteArray encode(const QString &text);

// True when every character of the text survives a round trip through
// Windows-1251, so that writing it can never store a substitute character.
bool canEncode(const QString &text);

// True when writing the text as a line on its own reads back as exactly one
// item equal to it: encodable, no comma, no line break, no leading blank or
// double quote, no trailing blank.
bool canHoldItem(const QString &text);

QStringList parseItems(QByteArrayView bytes);
// The longest line a word list is read with: the longest storable word in
// UTF-8 and room for a few more on the same line. Longer lines are no words.
constexpr qsizetype kWordListLine = 4096;

// `longestLine` (0 for none): see readFile.
ReadResult readItems(const QString &path, qsizetype longestLine = 0);
// The same items handed to `each` one at a time, in file order, while their
// text is fresh; `items` of the result stays empty.
// `each` is given a view that lasts until it returns.
Decided forEachItem(QByteArrayView bytes, const std::function<void(QStringView)> &each);
// Told the size in bytes of what is read, before its items, so that whoever
// keeps them can make room once: no item has more characters than that.
using SizeHint = std::function<void(qsizetype bytes)>;
ReadResult readItems(const QString &path, const std::function<void(QStringView)> &each,
                     qsizetype longestLine = 0, const SizeHint &sized = nullptr);

// A whole file, read with the system calls so that a failure keeps its errno.
// Only a regular file is read: a folder fails with EISDIR, and a device or a
// pipe, which could block or never end, with EINVAL.
struct FileBytes {
    enum class Status { Ok, Missing, OpenFailed, ReadFailed };
    Status status = Status::Ok;
    QByteArray bytes;
    int error = 0;           // errno of the failure
    qsizetype longLines = 0; // lines left out for their length
};
// With `longestLine`, a line longer than that many bytes is left out whole,
// its line end kept, and never held in memory.
FileBytes readFile(const QString &path, qsizetype longestLine = 0);
// Why readFile failed, for the player; empty when it did not.
QString readErrorText(const QString &path, const FileBytes &file);

// Why a file operation failed, from its errno, in words the player can act on.
// ENOENT is taken to mean a missing folder, as it does when a file is created.
QString reasonText(int error);

// Appends the text and CR LF at the end of the file, creating it if needed,
// while holding the folder's FolderLock, so that two games adding words at
// once never write over each other. The file is opened without following a
// link other than one followOwnLink allows, and a missing file is made with
// O_EXCL in the folder itself, never through a dangling link.
// A last line left without its line end is ended first, so that the new text
// never joins it; only the file's last bytes are read for that. The line
// goes in `encoding`, the file's as decided when it was read, and in UTF-8
// when the Windows-1251 bytes of an ASCII-only file would read back as UTF-8;
// `encoding` then becomes what the file is now. The line is on disk when
// this succeeds; when it fails, the file is given back its old length, so
// that it never holds part of a line.
WriteResult appendLine(const QString &path, const QString &text, Encoding &encoding);
// The same, the encoding decided from the file's lines first (those longer
// than kWordListLine left out).
WriteResult appendLine(const QString &path, const QString &text);

QString fileErrorText(const QString &fileName, const QString &detail);

// Where a data file that is a symbolic link leads, when the game may write
// through it: a regular file in the same folder that belongs to the player.
// Any other link (out of the folder, to someone else's file, dangling) would
// let whoever made it send the game's writes elsewhere; `why` then says so,
// in Russian, to follow "Не удалось записать файл X: ".
struct LinkTarget {
    bool ok = false;
    QString path; // the canonical path of the file the link leads to
    QString why;
};
LinkTarget followOwnLink(const QString &linkPath);

} // namespace DataFile
