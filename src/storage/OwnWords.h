#pragma once

#include "DataFile.h"
#include "FileRewrite.h"

#include <QString>
#include <QStringList>

// The player's own words: the entries of a data file of the folder played in
// (words.dat, mwords.dat) that its delivered copy does not hold, that is the
// words added with `Yes` and the main words added at the easy level. Only
// these can be taken out again; the delivered words never are.
namespace OwnWords {

struct ListResult {
    bool ok = false;
    QStringList words; // in file order, each once, newest last
    QString error;     // why there is no list, in Russian, for the player
    QString stamp;     // stamp(path) just before the file was read
};

// The file's size and time of change, to tell later whether it has changed
// since; empty when there is no file.
QString stamp(const QString &path);

// The entries of `path` that are not entries of `deliveredPath`; exact,
// case-sensitive comparisons, as the dictionary makes them.
ListResult list(const QString &path, const QString &deliveredPath);

struct RemoveResult {
    bool ok = false;
    qsizetype removed = 0; // the lines taken out of the file
    QString error;         // why the file is as it was, in Russian
};

// Takes every line that holds only `word` out of the file at `path`, keeping
// every other byte, and replaces the file in one step under the folder's
// lock. Refused, with the file untouched, when the delivered copy holds the
// word or a line holds it together with other entries. A word the file no
// longer holds is no failure (another game may have taken it out).
RemoveResult remove(const QString &path, const QString &deliveredPath, const QString &word,
                    const RewriteOps &ops = RewriteOps{});

} // namespace OwnWords
