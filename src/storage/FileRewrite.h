#pragma once

#include "DataFile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <sys/types.h>

// Replaces the whole content of a data file in one step: the new text goes
// into a temporary file of this game's own beside it (made with O_EXCL, so
// never another game's), is synced to disk and then renamed over the file.
// Readers see the old file or the new one, never a mixture; a failure at any
// point leaves the old file as it was and removes the temporary one.
//
// The temporary file of "name.dat" is "name1.dat.<pid>.<tag>". It is held
// with flock(2) by its game for as long as it exists, so a temporary file
// nobody holds was left by a game that was killed: such files are removed
// when the next rewrite of that file prepares (as is the bare "name1.dat"
// of older versions), a held one is never touched.
//
// A data file that is a symbolic link is rewritten in the file it points to,
// which must lie in the same folder and belong to the player; any other link
// is refused, and the link is never replaced by a regular file.
//
// Files are written whole in one of two ways, both here: a data file that
// is there is replaced with rename(2), which swaps the name atomically; a
// file that is not there yet (the delivered copies put into the player's
// folder) is given its name with link(2), which fails when the name is
// taken, since another game seeding the same folder at the same moment must
// never have its file replaced, and rename cannot refuse that on every file
// system. Nothing else in the game writes a file in place.
//
// prepare() and commit() are called while holding the folder's FolderLock
// (replace() takes it itself); the two may hold it separately, with a wait
// for the player between them, since nobody else touches the temporary file.
// The system calls a rewrite goes through; a null member means the system's
// own. Tests set them to provoke the failures a disk can give.
struct RewriteOps {
    ssize_t (*write)(int fd, const void *buffer, size_t size) = nullptr;
    int (*fsync)(int fd) = nullptr;
    int (*rename)(const char *from, const char *to) = nullptr;
    // As posix_fallocate: 0 or the error number.
    int (*fallocate)(int fd, off_t offset, off_t length) = nullptr;
};

class FileRewrite
{
public:
    using Ops = RewriteOps;

    explicit FileRewrite(const QString &path, const Ops &ops = Ops{});
    FileRewrite(const FileRewrite &) = delete;
    FileRewrite &operator=(const FileRewrite &) = delete;
    ~FileRewrite();

    // Checks that the file may be replaced, removes temporary files left by
    // killed games, makes this game's own and reserves `reserve` bytes of
    // disk for it, so that a full disk is found before anything is asked.
    bool prepare(qint64 reserve = 0);
    enum class Place {
        Replace,  // the file is replaced (or made)
        IfAbsent, // the file is made only while its name is free, else EEXIST
    };
    // Writes `bytes` as the file's new content and puts it in place.
    bool commit(const QByteArray &bytes, Place place = Place::Replace);
    // Gives up: the temporary file is removed, the file stays as it was.
    void discard();

    // The message for the player when a step failed: "Не удалось ... файл
    // X: why", without a closing full stop.
    const QString &error() const { return m_error; }
    // The errno of the failed step (EPERM for a refused link).
    int errorNumber() const { return m_errno; }
    // The temporary file's path, once prepared.
    QString tempPath() const;

    // The whole rewrite under the folder's lock.
    static DataFile::WriteResult replace(const QString &path, const QByteArray &bytes,
                                         const Ops &ops = Ops{});

    // Removes the temporary files of `path` that killed games left behind.
    static void removeStale(const QString &path);
    // Removes the file when it is a regular file of the player's that no
    // game holds with flock(2).
    static void removeIfStale(const QString &tempPath);

private:
    bool resolve();
    bool fail(const char16_t *what, int error);
    bool refuse(const QString &why);

    QString m_path;    // the data file as the game names it
    QString m_target;  // the file that is replaced (a link's target)
    QByteArray m_temp; // the temporary file
    bool m_exists = false;
    mode_t m_mode = 0;
    Ops m_ops;
    int m_fd = -1;
    QString m_error;
    int m_errno = 0;
};
