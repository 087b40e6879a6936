#pragma once

#include "FileRewrite.h"
#include "RecordStep.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <sys/types.h>

class RecordPrompt;

// One line of records.dat: level, margin, main word, name, each as stored.
struct RecordEntry {
    QString level;
    QString margin;
    QString word;
    QString name;
};

namespace RecordsFile {

// The board keeps ten results for each of the three levels.
constexpr int LevelCount = 3;
constexpr int RowsPerLevel = 10;

// The numeric value of a level or margin field: the decimal number it begins
// with (an optional minus sign, then digits); 0 when it begins with none.
int fieldValue(const QString &field);

// The delivered board: ten lines of margin 0 with empty word and name for
// each level, which any won game beats.
QList<RecordEntry> defaultBoard();

struct ReadResult {
    enum class Status {
        Read,       // the file was read; `entries` is what it holds
        Missing,    // there is no file; `entries` is the delivered board
        Unreadable, // the file exists but cannot be read; `entries` is the delivered board
    };
    Status status = Status::Read;
    QList<RecordEntry> entries;
    QString error; // for Unreadable: why, in Russian, naming the file
};

// Four items to an entry, in file order; a short last group fills what it has
// and leaves the rest empty, and blank lines at the end of the file are no entry.
ReadResult readBoard(const QString &path);

// Four items to an entry, in file order. A missing or unreadable file reads
// as the delivered empty board.
QList<RecordEntry> read(const QString &path);

// The text a field is written as, so that reading the line gives the field
// back wherever the file's format can hold it: a line break becomes a blank,
// a character Windows-1251 lacks becomes "?", a field that begins with a
// double quote has its double quotes turned into ”, and a field that would
// still not read back as written (a comma, a leading or trailing blank) is put
// in double quotes, with its own double quotes turned into ” since a quoted
// item cannot hold one. A field that needs none of this is unchanged, and a
// field read back from what this gives is given the same way again.
QString encodeField(const QString &text);

// The entry as one line of the file, without the line end.
QString entryLine(const RecordEntry &entry);

// Which entry a game of `level` won by `margin` replaces: the first one that
// holds the lowest margin of the level, if that margin is strictly below
// `margin`. Only the first ten entries of a level count, since only they are
// ever shown. -1 for none.
int findTarget(const QList<RecordEntry> &entries, int level, int margin);

// The board the record step works on: a level with fewer than ten rows (an
// empty or cut file) gets the delivered empty rows in place of the missing
// ones, after all the rows there are, so that it can take a record again;
// the rows that are there stay as they are.
QList<RecordEntry> withDeliveredRows(QList<RecordEntry> entries);

// The board as the bytes of records.dat: Windows-1251 with CR LF, or UTF-8
// where Windows-1251 bytes would read back as other text.
QByteArray boardBytes(const QList<RecordEntry> &entries);

// The system calls the rewrite goes through (see FileRewrite).
using FileOps = FileRewrite::Ops;

// The record step of RecordStep driven to its end in one call, the name
// asked and the outcome told through `prompt`. No lock is held while
// `prompt` is asked or tells. For the tests and tools; the window drives the
// step itself, around boxes of its own. `folder` holds records.dat.
void enterRecord(const QString &folder, RecordPrompt &prompt, int level, int margin,
                 const QString &word);

// enterRecord with the given system calls.
void enterRecordUsing(const QString &folder, RecordPrompt &prompt, int level, int margin,
                      const QString &word, const FileOps &ops);

// Tells `prompt` what a step ended with: the board shown, or the message.
void answer(RecordPrompt &prompt, const RecordStep::Outcome &outcome);
// A step that has begun with `outcome`, driven to its end: the name asked of
// `prompt` and handed to `enterName` when it needs one, then answered. The
// one driver, for enterRecord and for the window with the honour board's listener.
void finishStep(RecordPrompt &prompt, const RecordStep::Outcome &outcome,
                const std::function<RecordStep::Outcome(const QString &name)> &enterName);

} // namespace RecordsFile
