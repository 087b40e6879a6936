#include "HistoryListener.h"

#include <QMetaObject>
#include <QObject>

HistoryListener::HistoryListener(const QString &folder, HistoryStore::Tell tell,
                                 std::function<void()> recorded)
    : m_folder(folder)
    , m_tell(std::move(tell))
    , m_recorded(std::move(recorded))
    , m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("history"));
    m_worker->moveToThread(&m_thread);
}

HistoryListener::~HistoryListener()
{
    if (!m_thread.isRunning())
        return;
    // The store goes on the thread it was made on, after the last write.
    QMetaObject::invokeMethod(
        m_worker.get(), [this] { m_store.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void HistoryListener::gameEnded(const GameResult &result)
{
    // Started at the first game's end: a run without a game starts nothing.
    if (!m_thread.isRunning())
        m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, result] {
            if (!m_store)
                m_store = std::make_unique<HistoryStore>(m_folder, m_tell);
            m_store->record(result);
            if (m_recorded)
                m_recorded();
        },
        Qt::QueuedConnection);
}

void HistoryListener::waitForWrites()
{
    if (!m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(
        m_worker.get(), [] {}, Qt::BlockingQueuedConnection);
}
