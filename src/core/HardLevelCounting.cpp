#include "HardLevelCounting.h"

#include "Dictionary.h"
#include "LetterTrie.h"

namespace HardLevelCounting {

Result run(const Dictionary &dictionary, GameFiles &files, const std::atomic<bool> &cancelled)
{
    Result result;
    const MainWordsRead list = files.readMainWords();
    if (list.status != MainWordsRead::Status::Ok)
        return result;
    result.mainWordsBytes = list.bytes;
    result.entries = list.entries();
    if (result.entries.isEmpty())
        return result;
    result.key = {dictionary.contentKey(), CountsCache::entriesKey(result.entries)};
    const auto stopped = [&cancelled] { return cancelled.load(std::memory_order_relaxed); };

    if (const auto counts = files.readCounts(result.key, result.entries.size())) {
        for (qsizetype i = 0; i < result.entries.size(); ++i)
            result.counts.set(result.entries.at(i), counts->at(static_cast<std::size_t>(i)));
    } else {
        const LetterTrie trie = dictionary.makeTrie();
        std::vector<qint64> all;
        all.reserve(static_cast<std::size_t>(result.entries.size()));
        for (const QString &entry : result.entries) {
            if (stopped())
                return Result{};
            const std::optional<qint64> known = result.counts.count(entry);
            const qint64 count = known ? *known : trie.countFits(entry);
            if (!known)
                result.counts.set(entry, count);
            all.push_back(count);
        }
        // Without the file the next run only counts again.
        files.writeCounts(result.key, all);
    }
    result.best = result.counts.choose(result.entries);
    result.ok = true;
    return result;
}

} // namespace HardLevelCounting
