#include "PollLateness.h"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <cstdio>

namespace {

thread_local bool t_watched = false;
thread_local qint64 t_lateNs = 0;

qint64 monotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// This thread's time waiting, runnable, for a processor (second field of
// /proc/thread-self/schedstat), in ns; 0 where the kernel does not keep it.
qint64 queuedNs()
{
    std::FILE *f = std::fopen("/proc/thread-self/schedstat", "re");
    if (!f)
        return 0;
    long long ran = 0;
    long long queued = 0;
    const bool read = std::fscanf(f, "%lld %lld", &ran, &queued) == 2;
    std::fclose(f);
    return read ? queued : 0;
}

// Runs `call`, a poll with `timeoutNs` (negative: none), and counts how long
// the thread slept past it.
template <typename Call>
int timed(qint64 timeoutNs, Call call)
{
    if (!t_watched || timeoutNs < 0)
        return call();
    const qint64 queuedBefore = queuedNs();
    const qint64 start = monotonicNs();
    const int rc = call();
    const qint64 late = monotonicNs() - start - timeoutNs - (queuedNs() - queuedBefore);
    if (late > 0)
        t_lateNs += late;
    return rc;
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void PollLateness::watchThisThread()
{
    t_watched = true;
}

qint64 PollLateness::sleptPastTimeoutNs()
{
    return t_lateNs;
}

extern "C" int poll(pollfd *fds, nfds_t count, int timeoutMs)
{
    static const auto real = next<int (*)(pollfd *, nfds_t, int)>("poll");
    return timed(timeoutMs < 0 ? -1 : qint64(timeoutMs) * 1'000'000,
                 [&] { return real(fds, count, timeoutMs); });
}

extern "C" int ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask)
{
    static const auto real =
        next<int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *)>("ppoll");
    return timed(timeout ? qint64(timeout->tv_sec) * 1'000'000'000 + timeout->tv_nsec : -1,
                 [&] { return real(fds, count, timeout, mask); });
}
