#pragma once

#include "CountsCache.h"
#include "Dictionary.h"
#include "HardLevelCounts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

// The hard level's scores of every entry of mwords.dat, made on a thread of
// its own from a copy of the dictionary: taken from the cache file when it
// matches, otherwise counted and written to it. `done` is called on that
// thread once the result can be taken.
class ScoringJob
{
public:
    struct Result {
        bool ok = false;           // false: mwords.dat unreadable or without entries
        QByteArray mainWordsBytes; // the file as it was read
        QStringList entries;       // its entries, empty items left out
        HardLevelCounts counts;
        qsizetype best = 0; // HardLevelCounts::choose(entries)
        CountsCache::Key key;
    };

    ScoringJob(Dictionary snapshot, QString mainWordsPath, QString cachePath,
               std::function<void()> done);
    // Stops counting and waits for the thread.
    ~ScoringJob();
    ScoringJob(const ScoringJob &) = delete;
    ScoringJob &operator=(const ScoringJob &) = delete;

    bool isReady() const;
    Result take(); // waits; once only

    // The same work on the calling thread; `cancel` stops the counting.
    static Result run(const Dictionary &dictionary, const QString &mainWordsPath,
                      const QString &cachePath, const std::atomic<bool> *cancel = nullptr);

private:
    std::atomic<bool> m_cancel{false};
    std::future<Result> m_result;
    std::thread m_thread;
};
