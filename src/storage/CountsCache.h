#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The hard level's scores kept between runs, in a file of the player's cache
// folder. The file names the dictionary and the list of main words it was
// made from, by a hash of each, and carries its own checksum; a file that
// does not match both, or that is damaged in any way, is not used.
namespace CountsCache {

// ~/.cache/kronslov, or kronslov in XDG_CACHE_HOME when that is an absolute
// path; empty without a usable home (HOME unset, empty, "/" or relative).
QString folder();
// True when files may be kept in `cacheFolder`: it and the folder above it
// (made when missing) belong to the player and no other user may write
// them. Otherwise the scores are kept for the run only.
bool isUsableFolder(const QString &cacheFolder);
// The file for the game that plays in `dataFolder`; empty when folder() is.
QString pathFor(const QString &dataFolder);

// The hash of the list of main words, in file order.
QByteArray entriesKey(const QStringList &entries);

struct Key {
    QByteArray words;   // Dictionary::contentKey()
    QByteArray entries; // entriesKey()
    bool operator==(const Key &) const = default;
};

// One score per entry, in the order of the entries the key was made from;
// nothing when the file is missing, foreign, stale or damaged.
std::optional<std::vector<qint64>> read(const QString &path, const Key &key, qsizetype entryCount);

// Replaces the file as a whole (a temporary file renamed over it), creating
// the folder. False when it could not be written, or the folder is not
// usable; the game goes on without. read() believes only a file the player
// owns, never through a link.
bool write(const QString &path, const Key &key, const std::vector<qint64> &counts);

} // namespace CountsCache
