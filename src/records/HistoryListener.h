#pragma once

#include "GameResult.h"
#include "HistoryStore.h"

#include <QThread>

#include <functional>
#include <memory>

class QObject;

// Keeps every game that ends in the history, on a thread of its own: the
// window's thread only hands the result over, and the first game's end,
// which opens the file and reads every page of it once, costs it nothing.
// The writer's store lives on that thread, since a database connection
// belongs to the thread that made it. The player's notices and the news of
// each game kept come back through `tell` and `recorded`, called on that
// thread. Games handed over before the listener goes are all written first.
class HistoryListener : public GameEndListener
{
public:
    HistoryListener(const QString &folder, HistoryStore::Tell tell,
                    std::function<void()> recorded = {});
    ~HistoryListener() override;
    HistoryListener(const HistoryListener &) = delete;
    HistoryListener &operator=(const HistoryListener &) = delete;

    void gameEnded(const GameResult &result) override;

    // Returns once every game handed over so far is written or given up.
    void waitForWrites();

private:
    QString m_folder;
    HistoryStore::Tell m_tell;
    std::function<void()> m_recorded;
    QThread m_thread;
    // Made, used and destroyed on m_thread; `m_worker` is its context there.
    std::unique_ptr<QObject> m_worker;
    std::unique_ptr<HistoryStore> m_store;
};
