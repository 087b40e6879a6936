#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sys/types.h>
#include <unistd.h>

// Stand-ins for the system calls a rewrite goes through, each failing as a
// disk or a folder can; set into `RecordsFile::FileOps` by the tests.
namespace FaultStubs {

// The writes that `writeThenDiskFull` lets through (7 bytes each) before
// the disk is full, and the bytes `writeWithinBudget` lets through in all.
inline int writesLeft = 0;
inline std::size_t budget = 0;

inline ssize_t writeThenDiskFull(int fd, const void *buffer, size_t size)
{
    if (writesLeft-- > 0)
        return ::write(fd, buffer, size < 7 ? size : 7); // a short write first
    errno = ENOSPC;
    return -1;
}

inline ssize_t writeWithinBudget(int fd, const void *buffer, std::size_t size)
{
    if (budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t n = std::min(size, budget);
    budget -= n;
    return ::write(fd, buffer, n);
}

inline ssize_t writeOverQuota(int, const void *, size_t)
{
    errno = EDQUOT;
    return -1;
}

inline int fsyncSkipped(int)
{
    return 0;
}

inline int fsyncFails(int)
{
    errno = EIO;
    return -1;
}

inline int noRoomLeft(int, off_t, off_t)
{
    return ENOSPC;
}

inline int renameRefused(const char *, const char *)
{
    errno = EACCES;
    return -1;
}

} // namespace FaultStubs
