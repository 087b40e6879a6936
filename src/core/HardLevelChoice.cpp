/*
 * Chooses the main-word entry with the highest count of fitting dictionary words and keeps those
 * counts up to date through a run. startRun() comes first and decides the manner of work: with a
 * callback, large countings run in m_countingJob and choose() answers Wait until takeFinished()
 * has merged the result; without one, countEntries() does the work on the caller's thread.
 * wordsChanged() corrects the counts in place and, during a counting, also notes the change to be
 * replayed on the job's result. The cache file is rewritten when its key no longer matches.
 */
#include "HardLevelChoice.h"

#include "BackgroundJob.h"
#include "DataFile.h"
#include "Dictionary.h"
#include "HardLevelCounting.h"
#include "JobLatch.h"
#include "LetterTrie.h"

namespace {

// A few new entries are quicker walked than a trie is built.
constexpr qsizetype kFewEntries = 8;

} // namespace

HardLevelChoice::HardLevelChoice(GameFiles &files)
    : m_files(files)
{}

// Defined here because the header only declares BackgroundJob, and unique_ptr needs the complete
// type to destroy it.
HardLevelChoice::~HardLevelChoice() = default;

void HardLevelChoice::startRun(std::function<void()> progressed)
{
    // A counting still held from the earlier run belongs to another dictionary; left in place,
    // takeFinished() would take its counts into this run.
    m_countingJob.reset();
    m_progressed = std::move(progressed);
    m_counts.clear();
    m_writtenKey.reset();
    // With no last entries, choose() treats the file as new, which also resets m_lastBest.
    m_lastEntries.clear();
    m_lastMainWordsBytes.clear();
    // The counting in the background looks at the file.
    m_cacheTried = m_progressed != nullptr;
}

void HardLevelChoice::startCounting(CountableWords words)
{
    // Only changes made after `words` was copied are to be replayed on the result, so the list
    // starts empty.
    m_changesWhileCounting.clear();
    m_countingJob = std::make_unique<BackgroundJob<HardLevelCounting::Result>>(
        [words = std::move(words), files = &m_files](const std::atomic<bool> &cancelled) {
            JobLatch::pass(JobLatch::Work::Counting);
            return HardLevelCounting::run(words, *files, cancelled);
        },
        m_progressed);
}

void HardLevelChoice::takeFinished(const Dictionary &dictionary)
{
    if (!m_countingJob || !m_countingJob->isReady())
        return;
    HardLevelCounting::Result result = m_countingJob->take();
    m_countingJob.reset();
    // A failed or cancelled counting leaves the present counts as they are, and the next choose()
    // goes by those.
    if (result.ok) {
        // The counts are those of the copy; the words stored or taken back
        // since then change them as they changed the game's own.
        for (const auto &[word, delta] : m_changesWhileCounting)
            result.counts.adjust(word, delta);
        // The replay above has to come before this. The older counts were already adjusted by
        // wordsChanged(), so replaying after the merge would apply the same changes to them twice.
        result.counts.addAbsent(m_counts);
        m_counts = std::move(result.counts);
        m_lastEntries = result.entries;
        m_lastEntriesKey = result.key.entries;
        m_lastMainWordsBytes = result.mainWordsBytes;
        m_writtenKey = result.key;
        // Without changes the job's best entry still holds; its version is read after the merge,
        // which raised it. With changes the best must be found again and the file written for the
        // dictionary as it is now.
        if (m_changesWhileCounting.empty()) {
            m_lastBest = result.best;
            m_lastBestVersion = m_counts.version();
        } else {
            m_lastBest = -1;
            writeCache(dictionary, m_lastEntries, m_lastEntriesKey);
        }
    }
    m_changesWhileCounting.clear();
}

HardLevelChoice::Choice HardLevelChoice::choose(const Dictionary &dictionary,
                                                const QByteArray &mainWordsBytes)
{
    if (m_countingJob)
        return {Outcome::Wait, {}};
    // The same file as last time: the same entries, all counted.
    const bool sameFile = !m_lastEntries.isEmpty() && mainWordsBytes == m_lastMainWordsBytes;
    // After startRun() the remembered bytes are empty, and so are those of an empty file. The test
    // for entries keeps these two from passing as the same file, which would leave nothing to
    // choose from.
    if (!sameFile) {
        // An empty item (a blank line) is no main word.
        QStringList entries;
        for (const QString &item : DataFile::parseItems(mainWordsBytes)) {
            if (!item.isEmpty())
                entries.append(item);
        }
        if (entries.isEmpty())
            return {Outcome::NoEntries, {}};
        // With a callback, 8 uncounted entries are still counted here, while 9 go to the
        // background.
        if (m_progressed && m_counts.missing(entries).size() > kFewEntries) {
            // Too many to count here without stopping the window.
            startCounting(dictionary.countable());
            return {Outcome::Wait, {}};
        }
        countEntries(dictionary, entries);
        m_lastMainWordsBytes = mainWordsBytes;
        m_lastBest = -1;
    }
    // m_lastBest is an index into m_lastEntries and holds only for the version of the counts it
    // was found with; a word stored or taken back raises the version and forces a new choice.
    if (m_lastBest < 0 || m_lastBestVersion != m_counts.version()) {
        m_lastBest = m_counts.choose(m_lastEntries);
        m_lastBestVersion = m_counts.version();
    }
    return {Outcome::Made, m_lastEntries.at(m_lastBest)};
}

void HardLevelChoice::countEntries(const Dictionary &dictionary, const QStringList &entries)
{
    QStringList missing = m_counts.missing(entries);
    const QByteArray entriesKey = CountsCache::entriesKey(entries);
    if (!missing.isEmpty() && !m_cacheTried) {
        // Set before the read, so a cache file that does not match is not read again in this run.
        m_cacheTried = true;
        const CountsCache::Key key{dictionary.contentKey(), entriesKey};
        // The cached counts stand in the order of `entries`, repeats included, so the same index
        // joins the two. A match covers every entry and leaves none missing.
        if (const auto counts = m_files.readCounts(key, entries.size())) {
            for (qsizetype i = 0; i < entries.size(); ++i)
                m_counts.set(entries.at(i), counts->at(static_cast<std::size_t>(i)));
            m_writtenKey = key;
            missing.clear();
        }
    }
    if (missing.size() > kFewEntries) {
        const std::vector<std::int64_t> counted =
            LetterTrie::countEach(dictionary.countable(), missing, [] { return false; });
        for (qsizetype i = 0; i < missing.size(); ++i)
            m_counts.set(missing.at(i), counted[std::size_t(i)]);
    } else {
        for (const QString &entry : missing)
            m_counts.set(entry, dictionary.countFits(entry));
    }
    m_lastEntries = entries;
    m_lastEntriesKey = entriesKey;
    writeCache(dictionary, entries, entriesKey);
}

void HardLevelChoice::writeCache(const Dictionary &dictionary, const QStringList &entries,
                                 const QByteArray &entriesKey)
{
    const CountsCache::Key key{dictionary.contentKey(), entriesKey};
    if (m_writtenKey == key)
        return;
    std::vector<qint64> counts;
    counts.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString &entry : entries)
        counts.push_back(m_counts.count(entry).value_or(0));
    // Here the key is noted only after a successful write, so a failed one is tried again at the
    // next call.
    if (!m_progressed) {
        // Without the file the next run only counts again.
        if (m_files.writeCounts(key, counts))
            m_writtenKey = key;
        return;
    }
    // With a window, the file is written beside it, one write at a time.
    m_writtenKey = key;
    // Waits for the write before this one, so that two threads do not write the file at once. The
    // new job gets its own vector of counts, which later changes to m_counts do not touch.
    if (m_cacheWrite)
        m_cacheWrite->join();
    m_cacheWrite =
        std::make_unique<BackgroundJob<bool>>([files = &m_files, key, counts = std::move(counts)] {
            return files->writeCounts(key, counts);
        });
}

void HardLevelChoice::wordsChanged(const Dictionary &dictionary, const QString &word, qint64 delta)
{
    // Noted before the return below, because during a run's first counting m_counts is still
    // empty, yet the job's copy of the dictionary lacks this change.
    if (m_countingJob)
        m_changesWhileCounting.emplace_back(word, delta);
    if (m_counts.isEmpty())
        return;
    m_counts.adjust(word, delta);
    // During a counting the file is left alone; takeFinished() writes it once the changes are
    // replayed.
    if (!m_lastEntries.isEmpty() && !m_countingJob)
        writeCache(dictionary, m_lastEntries, m_lastEntriesKey);
}

// The test is for a missing count, not a zero one. With the new entry counted here, the next
// choose() sees a changed file but does not find this word missing.
void HardLevelChoice::mainWordAdded(const Dictionary &dictionary, const QString &word)
{
    // Counts still being made read the file afresh.
    if (!m_counts.isEmpty() && !m_counts.count(word))
        m_counts.set(word, dictionary.countFits(word));
}
