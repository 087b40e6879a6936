#pragma once

#include "CountableWords.h"
#include "CountsCache.h"
#include "GameFiles.h"
#include "HardLevelCounts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Dictionary;
template <typename T>
class BackgroundJob;
namespace HardLevelCounting {
struct Result;
}

// How the hard level chooses its main word: the entry of mwords.dat from
// which the most dictionary words can be made. It keeps each entry's count of
// words for the run, counted on a copy of the dictionary in the background or
// here, read from and written to the cache file, and follows the words stored
// and taken back, so that the counts always equal a recount.
class HardLevelChoice
{
public:
    // mwords.dat and the counts kept between runs come from `files`, which
    // outlives the choice.
    explicit HardLevelChoice(GameFiles &files);
    ~HardLevelChoice();
    HardLevelChoice(const HardLevelChoice &) = delete;
    HardLevelChoice &operator=(const HardLevelChoice &) = delete;

    // A new run's dictionary: nothing counted or written before is kept.
    // With `progressed`, many entries are counted and the cache written on
    // threads of their own (`progressed` is called there when something is
    // to be taken with takeFinished()), and a first choice's cache file is
    // read by the counting in the background; without, all is done here.
    void startRun(std::function<void()> progressed);
    // The dictionary has been read: every entry is counted on its `words`
    // in the background.
    void startCounting(CountableWords words);
    bool isCounting() const { return static_cast<bool>(m_countingJob); }
    // Takes the counts made in the background, once they are there.
    void takeFinished(const Dictionary &dictionary);

    enum class Outcome { Made, Wait, NoEntries };
    struct Choice {
        Outcome outcome = Outcome::Wait;
        QString mainWord; // for Made, as the entry is written
    };
    // The choice from mwords.dat holding `mainWordsBytes`. Wait: counting in
    // the background; ask again once takeFinished() has taken it.
    Choice choose(const Dictionary &dictionary, const QByteArray &mainWordsBytes);

    // `delta` copies of `word` stored in the dictionary (taken out when
    // negative): the counts and their file follow.
    void wordsChanged(const Dictionary &dictionary, const QString &word, qint64 delta);
    // A main word added to mwords.dat at an easy start, counted at once for
    // the next hard start when counts are kept.
    void mainWordAdded(const Dictionary &dictionary, const QString &word);

    const HardLevelCounts &counts() const { return m_counts; }

private:
    // Gives every entry its count: from the table, else from the cache
    // file on the first choice of the run, else counted; then keeps the
    // file up to date.
    void countEntries(const Dictionary &dictionary, const QStringList &entries);
    void writeCache(const Dictionary &dictionary, const QStringList &entries,
                    const QByteArray &entriesKey);

    GameFiles &m_files;
    std::function<void()> m_progressed;
    HardLevelCounts m_counts;
    bool m_cacheTried = false;
    std::optional<CountsCache::Key> m_writtenKey;
    QStringList m_lastEntries; // all counted
    QByteArray m_lastEntriesKey;
    QByteArray m_lastMainWordsBytes; // mwords.dat at the last choice
    qsizetype m_lastBest = -1;
    quint64 m_lastBestVersion = 0;

    std::unique_ptr<BackgroundJob<HardLevelCounting::Result>> m_countingJob;
    // Words stored (+1) or taken back (-copies) while the counting runs.
    std::vector<std::pair<QString, qint64>> m_changesWhileCounting;
    std::unique_ptr<BackgroundJob<bool>> m_cacheWrite;
};
