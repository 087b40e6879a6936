#pragma once

#include "CountsCache.h"
#include "DataFile.h"
#include "MainWordsRead.h"
#include "OwnWords.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What a game reads and writes of its files, asked for by what they hold and
// never by path: `FolderFiles` keeps them in the run's folders, the core's
// tests in memory. The game calls it on its own thread and on those of its
// background work (the load, the hard level's counting and cache, a removal)
// at once, so an implementation is safe to call from several threads.
class GameFiles
{
public:
    // The lists the player adds to: words.dat with Yes, mwords.dat at the easy level.
    enum class List { Words, MainWords };

    virtual ~GameFiles() = default;

    // Nothing is written in this run; every write is refused, with readOnlyRefusal().
    virtual bool readOnly() const = 0;
    static DataFile::WriteResult readOnlyRefusal(List list);
    static QString readOnlyReason();
    static const QString &fileName(List list);

    // words.dat's items handed to `each` as they are read, lines longer than
    // DataFile::kWordListLine left out; `sized` first, when given.
    virtual DataFile::ReadResult readWords(const std::function<void(QStringView)> &each,
                                           const DataFile::SizeHint &sized) const = 0;
    // mwords.dat as it is now, and the delivered copy (the play folder's
    // when there are no delivered copies).
    virtual MainWordsRead readMainWords() const = 0;
    virtual MainWordsRead readDeliveredMainWords() const = 0;

    // A line appended to words.dat in `encoding`, which follows the file (see
    // DataFile::appendLine); to mwords.dat in the encoding its lines have.
    virtual DataFile::WriteResult appendWord(const QString &word, DataFile::Encoding &encoding) = 0;
    virtual DataFile::WriteResult appendMainWord(const QString &word) = 0;

    // The player's own words of a list, and one taken out (see OwnWords);
    // with no delivered copies there are none.
    virtual OwnWords::ListResult ownWords(List list) const = 0;
    virtual OwnWords::RemoveResult removeOwnWord(List list, const QString &word) = 0;
    // Changes whenever the list's file does (OwnWords::stamp).
    virtual QString stamp(List list) const = 0;

    // The hard level's counts kept between runs (see CountsCache).
    virtual std::optional<std::vector<qint64>> readCounts(const CountsCache::Key &key,
                                                          qsizetype entryCount) const = 0;
    virtual bool writeCounts(const CountsCache::Key &key, const std::vector<qint64> &counts) = 0;
};
