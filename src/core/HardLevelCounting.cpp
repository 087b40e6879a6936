/*
 * Reads the main words, gets a count for each and picks the best entry, all on a copy of the
 * dictionary so that it can run beside the game. `ok` is set only at the very end, so each early
 * return reports failure.
 */
#include "HardLevelCounting.h"

#include "LetterTrie.h"

namespace HardLevelCounting {

Result run(const CountableWords &words, GameFiles &files, const std::atomic<bool> &cancelled)
{
    Result result;
    const MainWordsRead list = files.readMainWords();
    if (list.status != MainWordsRead::Status::Ok)
        return result;
    result.mainWordsBytes = list.bytes;
    result.entries = list.entries();
    if (result.entries.isEmpty())
        return result;
    // The key comes from the copy being counted, so the cached counts are matched to those words
    // even if the game's dictionary has changed since.
    result.key = {words.key, CountsCache::entriesKey(result.entries)};
    const auto stopped = [&cancelled] { return cancelled.load(std::memory_order_relaxed); };

    if (const auto counts = files.readCounts(result.key, result.entries.size())) {
        for (qsizetype i = 0; i < result.entries.size(); ++i)
            result.counts.set(result.entries.at(i), counts->at(static_cast<std::size_t>(i)));
    } else {
        // An entry given twice is counted once.
        const QStringList distinct = result.counts.missing(result.entries);
        const std::vector<std::int64_t> counted = LetterTrie::countEach(words, distinct, stopped);
        // A list of the wrong length is dropped whole, so partial counts reach neither the cache
        // file nor the caller.
        if (counted.size() != std::size_t(distinct.size()))
            return Result{};
        for (qsizetype i = 0; i < distinct.size(); ++i)
            result.counts.set(distinct.at(i), counted[std::size_t(i)]);
        std::vector<qint64> all;
        // The file holds one count per entry, repeats included, because it is read back by
        // position.
        all.reserve(static_cast<std::size_t>(result.entries.size()));
        for (const QString &entry : result.entries)
            all.push_back(result.counts.count(entry).value_or(0));
        // Without the file the next run only counts again.
        files.writeCounts(result.key, all);
    }
    result.best = result.counts.choose(result.entries);
    result.ok = true;
    return result;
}

} // namespace HardLevelCounting
