/*
 * Gets a count for each main word from a cache file or, failing that, from a trie of the
 * dictionary, and lets the counts choose `best`. The constructor starts run() on a thread of its
 * own, and the result comes back through a promise. It is set before `done` is called, so
 * isReady() already holds by then. take() may be called once: it empties the future, and isReady()
 * is false afterwards.
 */
#include "ScoringJob.h"

#include "DataFile.h"
#include "LetterTrie.h"

#include <chrono>

ScoringJob::ScoringJob(Dictionary snapshot, QString mainWordsPath, QString cachePath,
                       std::function<void()> done)
{
    std::promise<Result> promise;
    m_result = promise.get_future();
    m_thread = std::thread([this, snapshot = std::move(snapshot), path = std::move(mainWordsPath),
                            cache = std::move(cachePath), done = std::move(done),
                            promise = std::move(promise)]() mutable {
        promise.set_value(run(snapshot, path, cache, &m_cancel));
        // Runs on the job's own thread, so it must not destroy the job: the thread would join
        // itself.
        if (done)
            done();
    });
}

ScoringJob::~ScoringJob()
{
    m_cancel = true;
    m_thread.join();
}

bool ScoringJob::isReady() const
{
    return m_result.valid() &&
           m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

ScoringJob::Result ScoringJob::take()
{
    return m_result.get();
}

ScoringJob::Result ScoringJob::run(const Dictionary &dictionary, const QString &mainWordsPath,
                                   const QString &cachePath, const std::atomic<bool> *cancel)
{
    Result result;
    const DataFile::FileBytes file = DataFile::readFile(mainWordsPath);
    if (file.status != DataFile::FileBytes::Status::Ok)
        return result;
    result.mainWordsBytes = file.bytes;
    for (const QString &item : DataFile::parseItems(file.bytes)) {
        if (!item.isEmpty())
            result.entries.append(item);
    }
    if (result.entries.isEmpty())
        return result;
    result.key = {dictionary.contentKey(), CountsCache::entriesKey(result.entries)};
    const auto stopped = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };

    if (const auto counts = CountsCache::read(cachePath, result.key, result.entries.size())) {
        // Cached counts are matched to the entries by position alone.
        for (qsizetype i = 0; i < result.entries.size(); ++i)
            result.counts.set(result.entries.at(i), counts->at(static_cast<std::size_t>(i)));
    } else {
        const LetterTrie trie = dictionary.makeTrie();
        std::vector<qint64> all;
        all.reserve(static_cast<std::size_t>(result.entries.size()));
        for (const QString &entry : result.entries) {
            // Leaving before the write keeps a partial list of counts out of the cache.
            if (stopped())
                return Result{};
            // A repeated entry is looked up, not counted again, yet still adds to `all`: A, B, A
            // gives three numbers.
            const std::optional<qint64> known = result.counts.count(entry);
            const qint64 count = known ? *known : trie.countFits(entry);
            if (!known)
                result.counts.set(entry, count);
            all.push_back(count);
        }
        // Without the file the next run only counts again.
        CountsCache::write(cachePath, result.key, all);
    }
    result.best = result.counts.choose(result.entries);
    result.ok = true;
    return result;
}
