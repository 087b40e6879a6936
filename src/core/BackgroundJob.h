#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

// One piece of work on a thread of its own, started when the job is made:
// the dictionary's load, the hard level's counting, the cache's write, a
// picture's decoding, the sound library's loading. Its result is handed
// over once, by take() on the owner's thread. `done` is called on the
// job's thread once the result can be taken, so that the owner can be told
// to come and take it (a queued call to its thread, say); nothing else
// crosses between the threads. The work may look at the cancel flag, which
// cancel() and the job's end set; the job's end waits for the thread, so a
// job never outlives what its work and `done` refer to.
template <typename T>
class BackgroundJob
{
public:
    // `work` is called as work(cancelled) or work(), on the job's thread.
    template <typename Work>
    explicit BackgroundJob(Work work, std::function<void()> done = nullptr)
    {
        std::promise<T> promise;
        m_result = promise.get_future();
        m_thread = std::thread([this, work = std::move(work), done = std::move(done),
                                promise = std::move(promise)]() mutable {
            try {
                if constexpr (std::is_invocable_v<Work &, const std::atomic<bool> &>)
                    promise.set_value(work(m_cancelled));
                else
                    promise.set_value(work());
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
            if (done)
                done();
        });
    }

    ~BackgroundJob()
    {
        cancel();
        join();
    }

    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // The result is there and not yet taken.
    bool isReady() const
    {
        return m_result.valid() &&
               m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    bool isTaken() const { return !m_result.valid(); }
    // Waits for the result; once only.
    T take() { return m_result.get(); }
    // Asks the work to stop early; what it returns then is the owner's to ignore.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    // Waits for the thread, `done` included.
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_cancelled{false};
    std::future<T> m_result;
    std::thread m_thread;
};
