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
        m_pending.push_back(result);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { write(); });
    }
    m_wake.notify_one();
}

void HistoryListener::waitForWrites()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pending.empty() && !m_writing; });
}

void HistoryListener::write()
{
    // Made, used and destroyed on this thread.
    HistoryStore store(m_folder, m_tell);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        if (m_pending.empty())
            return; // stopped, everything written
        const GameResult result = std::move(m_pending.front());
        m_pending.pop_front();
        m_writing = true;
        lock.unlock();
        store.record(result);
        if (m_recorded)
            m_recorded();
        lock.lock();
        m_writing = false;
        if (m_pending.empty())
            m_idle.notify_all();
    }
}
