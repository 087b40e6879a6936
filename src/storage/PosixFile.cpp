/*
 * Opens, checks, reads, writes, syncs and closes files by descriptor, handing back errno at the
 * point of failure, before another call can overwrite it. Since open also accepts pipes and
 * devices, checkRegular belongs between it and the first read or write. The descriptor stays the
 * caller's to close, after a failure too.
 */
#include "PosixFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PosixFile {

int open(const QByteArray &nativePath, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(nativePath.constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int open(const QString &path, int flags, mode_t mode)
{
    return open(QFile::encodeName(path), flags, mode);
}

int checkRegular(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : EINVAL;
}

int readAll(int fd, QByteArray &bytes)
{
    // Read straight into a buffer of the file's size, grown only should the
    // file grow meanwhile.
    struct stat st {};
    const qsizetype expected = ::fstat(fd, &st) == 0 ? qsizetype(st.st_size) : 0;
    // `done` is both the place in the buffer and the offset in the file, so `bytes` has to come in
    // empty for the whole file to be read.
    qsizetype done = bytes.size();
    // The spare byte leaves room for the read that reports the end: a 100000-byte file gets
    // 100001, the second pread returns 0 and nothing is grown.
    bytes.resize(done + std::max<qsizetype>(expected, qsizetype{64} * 1024) + 1);
    for (;;) {
        if (done == bytes.size())
            bytes.resize(done * 2);
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (n > 0) {
            done += n;
        } else if (n == 0) {
            bytes.truncate(done);
            return 0;
        } else if (errno != EINTR) {
            bytes.truncate(done);
            return errno;
        }
    }
}

int writeAll(int fd, QByteArrayView bytes, WriteFn write)
{
    const WriteFn writeFn = write ? write : &::write;
    const char *p = bytes.data();
    auto left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = writeFn(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Without this, a write that returns 0 would leave `left` unchanged and the loop would
        // never end.
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

int sync(int fd, SyncFn fsync)
{
    const SyncFn syncFn = fsync ? fsync : &::fsync;
    int rc;
    do {
        rc = syncFn(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0 || errno == EINVAL || errno == ENOTSUP)
        return 0;
    return errno;
}

void syncFolder(const QString &folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    (void)sync(fd);
    ::close(fd);
}

int truncate(int fd, off_t length)
{
    int rc;
    do {
        rc = ::ftruncate(fd, length);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

int close(int fd)
{
    // Not repeated after EINTR: the number may already belong to a file another thread has just
    // opened.
    if (::close(fd) == 0 || errno == EINTR)
        return 0;
    return errno;
}

} // namespace PosixFile
