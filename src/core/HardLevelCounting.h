#pragma once

#include "CountableWords.h"
#include "CountsCache.h"
#include "GameFiles.h"
#include "HardLevelCounts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

// The hard level's count of words for every entry of mwords.dat, as the
// counting in the background makes it: taken from the cache file when it
// matches, otherwise counted and written to it.
namespace HardLevelCounting {

struct Result {
    bool ok = false;           // false: mwords.dat unreadable or without entries, or cancelled
    QByteArray mainWordsBytes; // the file as it was read
    QStringList entries;       // its entries, empty items left out
    HardLevelCounts counts;
    qsizetype best = 0; // HardLevelCounts::choose(entries)
    CountsCache::Key key;
};

// `cancelled` stops the counting early.
Result run(const CountableWords &words, GameFiles &files, const std::atomic<bool> &cancelled);

} // namespace HardLevelCounting
