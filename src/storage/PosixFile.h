#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

// The system calls every data file goes through, each written once: an open
// that is never cut short by a signal, whole reads and writes, and one rule
// for syncing. Each returns 0 or the errno of the failure, so that the
// caller can tell the player why.
namespace PosixFile {

using WriteFn = ssize_t (*)(int fd, const void *buffer, size_t size);
using SyncFn = int (*)(int fd);

// open(2), again after EINTR, never inherited by a child, never made the
// terminal, never blocking on a pipe or a device; -1 with errno set.
int open(const QByteArray &nativePath, int flags, mode_t mode = 0);
int open(const QString &path, int flags, mode_t mode = 0);

// 0 for a regular file; EISDIR for a folder, EINVAL for anything else (a
// device or a pipe could block or never end).
int checkRegular(int fd);

// The whole file from its start (pread, so the offset stays as it was).
int readAll(int fd, QByteArray &bytes);

// All of `bytes` at the descriptor's offset; a write that stores nothing
// counts as a full disk.
int writeAll(int fd, QByteArrayView bytes, WriteFn write = nullptr);

// fsync(2), again after EINTR. A file system that cannot sync at all
// (EINVAL, ENOTSUP) still holds what was written: that is no failure.
int sync(int fd, SyncFn fsync = nullptr);

// Makes a rename or a link in `folder` durable. The name is in place when
// this runs, so a failure is not one the player could act on.
void syncFolder(const QString &folder);

// ftruncate(2), again after EINTR.
int truncate(int fd, off_t length);

// The descriptor closed once; its errno, EINTR aside (the descriptor is
// gone either way on Linux).
int close(int fd);

} // namespace PosixFile
