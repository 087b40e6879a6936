#include "HistoryListener.h"

#include <QFileInfo>

HistoryListener::HistoryListener(const QString &folder, HistoryStore::Tell tell,
                                 std::function<void()> recorded, QString owner)
    : m_folder(folder)
    , m_tell(std::move(tell))
    , m_recorded(std::move(recorded))
    , m_owner(std::move(owner))
{}

HistoryListener::~HistoryListener()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void HistoryListener::gameEnded(const GameResult &result)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending.push_back({result, {}});
        start();
    }
    m_wake.notify_one();
}

void HistoryListener::keep(const GameSnapshot &snapshot)
{
    {
        const std::lock_guard lock(m_mutex);
        // Only the latest counts: one still waiting is replaced in its turn.
        if (!m_pending.empty() && m_pending.back().running) {
            m_pending.back().running = snapshot;
            m_pending.back().keptAt = QDateTime::currentDateTime();
            return;
        }
        Job job;
        job.running = snapshot;
        job.keptAt = QDateTime::currentDateTime();
        m_pending.push_back(std::move(job));
        start();
    }
    m_wake.notify_one();
}

void HistoryListener::claimKept(Claimed done, std::function<bool(const QString &)> running,
                                Writer writer)
{
    {
        const std::lock_guard lock(m_mutex);
        Job job;
        job.claimed = std::move(done);
        job.stillRunning = std::move(running);
        m_pending.push_back(std::move(job));
        if (writer == Writer::Start)
            start();
    }
    m_wake.notify_one();
}

void HistoryListener::startWriter()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_pending.empty())
            start();
    }
    m_wake.notify_one();
}

void HistoryListener::clear(std::function<void(bool)> done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_pending.push_back({{}, done ? std::move(done) : [](bool) {}});
        start();
    }
    m_wake.notify_one();
}

void HistoryListener::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { write(); });
}

void HistoryListener::waitForWrites()
{
    std::unique_lock lock(m_mutex);
    if (!m_pending.empty())
        start();
    m_idle.wait(lock, [this] { return m_pending.empty() && !m_writing; });
}

qsizetype HistoryListener::queued()
{
    const std::lock_guard lock(m_mutex);
    return qsizetype(m_pending.size());
}

void HistoryListener::write()
{
    // Made, used and destroyed on this thread.
    HistoryStore store(m_folder, m_tell);
    store.setOwner(m_owner);
    // Games that could not be kept yet, oldest first.
    std::deque<GameResult> unkept;
    // The running game that could not be kept yet, written before whatever
    // comes after it, unless a later one replaces it.
    std::optional<Job> unkeptRunning;
    const auto keepRunning = [&] {
        if (unkeptRunning && store.keepRunning(*unkeptRunning->running, unkeptRunning->keptAt))
            unkeptRunning.reset();
    };
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        if (m_pending.empty()) {
            // Stopped: one more try for the games not kept yet.
            lock.unlock();
            while (!unkept.empty() && store.record(unkept.front()))
                unkept.pop_front();
            if (unkept.empty())
                keepRunning();
            return;
        }
        Job job = std::move(m_pending.front());
        m_pending.pop_front();
        m_writing = true;
        lock.unlock();
        if (job.running) {
            // The games that ended before it first, so that none takes it out.
            while (!unkept.empty() && store.record(unkept.front()))
                unkept.pop_front();
            unkeptRunning = std::move(job);
            if (unkept.empty())
                keepRunning();
        } else if (job.claimed) {
            // A history not made yet is not made for the asking, and what
            // is no file (a folder in its place) is told of at the first
            // game's end, as ever. The writer itself looks: a reader cannot
            // recover the log a killed game left, and would read the file
            // without the moves kept in it.
            const QFileInfo file(store.path());
            job.claimed(file.isFile() && file.size() > 0 ? store.claimKept(job.stillRunning)
                                                         : HistoryStore::KeptGame{});
        } else if (job.cleared) {
            const bool cleared = store.clear();
            if (cleared)
                unkept.clear();
            job.cleared(cleared);
        } else {
            // A keep of this very game still waiting is moot once it ended:
            // written after its record, it would offer the game again.
            if (unkeptRunning && unkeptRunning->running->startedAt == job.game.startedAt)
                unkeptRunning.reset();
            keepRunning();
            unkept.push_back(std::move(job.game));
            // Kept in order: the first that fails waits with those after it.
            while (!unkept.empty() && store.record(unkept.front()))
                unkept.pop_front();
            while (qsizetype(unkept.size()) > MaxUnkept)
                unkept.pop_front();
            if (m_recorded)
                m_recorded();
        }
        lock.lock();
        m_writing = false;
        if (m_pending.empty())
            m_idle.notify_all();
    }
}
