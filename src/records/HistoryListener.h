#pragma once

#include "GameKeeper.h"
#include "GameResult.h"
#include "HistoryStore.h"
#include "RunIdentity.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Keeps every game that ends in the history, on a thread of its own: the
// window's thread only hands the result over, and the first game's end,
// which opens the file and reads every page of it once, costs it nothing.
// The writer's store lives on that thread, since a database connection
// belongs to the thread that made it; the results wait under a mutex that
// ThreadSanitizer sees. The player's notices and the news of each game kept
// come back through `tell` and `recorded`, called on that thread. Games
// handed over before the listener goes are all written first. A game that
// could not be kept (another game held the file past the wait, a full disk)
// is kept here and written, in order, before the next game that ends.
//
// It keeps the running game too (GameKeeper), in turn with the games' ends:
// a keep replaces the one still waiting before it, so that the writer never
// falls behind the moves, and a game's end, recorded, takes its kept game
// out in the same transaction. `owner` is the run it keeps games for.
class HistoryListener : public GameEndListener, public GameKeeper
{
public:
    HistoryListener(const QString &folder, HistoryStore::Tell tell,
                    std::function<void()> recorded = {}, QString owner = RunIdentity::current());
    ~HistoryListener() override;
    HistoryListener(const HistoryListener &) = delete;
    HistoryListener &operator=(const HistoryListener &) = delete;

    void gameEnded(const GameResult &result) override;
    void keep(const GameSnapshot &snapshot) override;
    // The game an earlier run kept, taken over for this one (when its run no
    // longer goes: `running`), on the writer's thread; `done` is called there
    // with it. A history not made yet is left unmade. Asked `Later`, the claim
    // waits, first in turn, until startWriter() or the next hand-over starts
    // the writer's thread: a window's first frame is not slowed by the file's
    // opening beside it, and no game of this run is kept before the claim.
    using Claimed = std::function<void(const HistoryStore::KeptGame &)>;
    enum class Writer { Start, Later };
    void claimKept(Claimed done,
                   std::function<bool(const QString &)> running = RunIdentity::isRunning,
                   Writer writer = Writer::Start);
    // Starts the writer's thread for what waits, unless it runs.
    void startWriter();

    // Returns once every game handed over so far is written or given up
    // (a claim left for later included: the writer is started for it).
    void waitForWrites();
    // The games and resets handed over that the writer has not taken up yet.
    qsizetype queued();
    // Forgets every game kept, on the writer's thread, in turn with the
    // games; `done` is called there with the outcome.
    void clear(std::function<void(bool)> done);

    // Games not kept yet, waiting for the next game's end; at most this many.
    static constexpr qsizetype MaxUnkept = 1000;

private:
    // The writer's thread: the store, then one result after another.
    void write();
    void start();

    const QString m_folder;
    const HistoryStore::Tell m_tell;
    const std::function<void()> m_recorded;
    const QString m_owner;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    // A game to keep, the reset, the running game or its claim.
    struct Job {
        GameResult game;
        std::function<void(bool)> cleared;
        std::optional<GameSnapshot> running;
        QDateTime keptAt;
        Claimed claimed;
        std::function<bool(const QString &)> stillRunning;
    };
    std::deque<Job> m_pending;
    bool m_writing = false;
    bool m_stop = false;
    // Started with the first keep, or with the claim (claimKept) when a
    // history file is there: a run without a game or a history starts nothing.
    std::thread m_thread;
};
