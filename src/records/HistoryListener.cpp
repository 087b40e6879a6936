#include "HistoryListener.h"

HistoryListener::HistoryListener(const QString &folder, HistoryStore::Tell tell,
                                 std::function<void()> recorded)
    : m_folder(folder)
    , m_tell(std::move(tell))
    , m_recorded(std::move(recorded))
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
    // Games that could not be kept yet, oldest first.
    std::deque<GameResult> unkept;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        if (m_pending.empty()) {
            // Stopped: one more try for the games not kept yet.
            lock.unlock();
            while (!unkept.empty() && store.record(unkept.front()))
                unkept.pop_front();
            return;
        }
        Job job = std::move(m_pending.front());
        m_pending.pop_front();
        m_writing = true;
        lock.unlock();
        if (job.cleared) {
            const bool cleared = store.clear();
            if (cleared)
                unkept.clear();
            job.cleared(cleared);
        } else {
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
