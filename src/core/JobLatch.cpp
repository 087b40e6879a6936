/*
 * Blocks threads on one mutex-guarded flag per kind of work, with a single mutex and condition
 * variable for all kinds.
 */
#include "JobLatch.h"

#include <condition_variable>
#include <mutex>

namespace {

// Must equal the number of Work enumerators, which index both arrays directly.
constexpr int kKinds = 6;

struct Latch {
    std::mutex mutex;
    std::condition_variable opened;
    bool held[kKinds] = {};
    int waiting[kKinds] = {};
};

Latch &latch()
{
    static Latch instance;
    return instance;
}

int indexOf(JobLatch::Work work)
{
    return static_cast<int>(work);
}

} // namespace

void JobLatch::hold(Work work)
{
    const std::lock_guard lock(latch().mutex);
    latch().held[indexOf(work)] = true;
}

void JobLatch::release(Work work)
{
    {
        const std::lock_guard lock(latch().mutex);
        latch().held[indexOf(work)] = false;
    }
    // All waiters share the condition, so waking just one might pick a job whose kind is still
    // held.
    latch().opened.notify_all();
}

void JobLatch::pass(Work work)
{
    std::unique_lock lock(latch().mutex);
    const int i = indexOf(work);
    // Raised under the lock that wait() gives up, so a nonzero count means the job is blocked.
    ++latch().waiting[i];
    latch().opened.wait(lock, [i] { return !latch().held[i]; });
    --latch().waiting[i];
}

int JobLatch::waiting(Work work)
{
    const std::lock_guard lock(latch().mutex);
    return latch().waiting[indexOf(work)];
}
