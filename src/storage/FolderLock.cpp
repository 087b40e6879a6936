/*
 * Grants a folder at two levels: a registry shared by the process and guarded by a mutex, and
 * flock(2) on one descriptor per folder against other processes. The constructor polls until its
 * thread proves to hold the folder already, the flock succeeds, an error comes or the time runs
 * out. The destructor counts the holders down, and the last one closes the descriptor.
 */
#include "FolderLock.h"

#include "DataFile.h"
#include "PosixFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Held {
    int fd = -1;
    int count = 0;
    Qt::HANDLE owner = nullptr;
};

struct Registry {
    QMutex mutex;
    QHash<QString, Held> held;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// One key per folder, however it is named.
QString folderKey(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The descriptor the lock is taken on, or -1 with errno set.
int openLockTarget(const QString &key)
{
    const QByteArray lockPath = QFile::encodeName(QDir(key).filePath(FolderLock::fileName()));
    // A link in the lock file's place is not followed: the lock never makes
    // a file anywhere else.
    int fd = PosixFile::open(lockPath, O_RDONLY | O_CREAT | O_NOFOLLOW, 0644);
    // A link in the lock file's place fails with ELOOP, which is not listed, so it gives an error
    // and no fallback to the folder.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = PosixFile::open(QFile::encodeName(key), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        ::close(fd);
        // Set after close(), which may change errno; the constructor makes the reason from it.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

} // namespace

QString FolderLock::fileName()
{
    return QStringLiteral(".kronslov.lock");
}

FolderLock::FolderLock(const QString &folder, int timeoutMs)
    : m_key(folderKey(folder))
{
    Registry &r = registry();
    // A timer of -1 would never expire. With 0 there is still one attempt, since the deadline is
    // checked after it.
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    const Qt::HANDLE self = QThread::currentThreadId();
    int fd = -1;
    for (;;) {
        {
            const QMutexLocker locker(&r.mutex);
            const auto it = r.held.find(m_key);
            if (it != r.held.end() && it->owner == self) {
                ++it->count;
                m_acquired = true;
                break;
            }
            if (it == r.held.end()) {
                if (fd < 0)
                    fd = openLockTarget(m_key);
                if (fd < 0) {
                    m_reason = DataFile::reasonText(errno);
                    break;
                }
                int rc;
                do {
                    // This must not block: the registry's mutex is held, and a holder on another
                    // thread needs it to let go.
                    rc = ::flock(fd, LOCK_EX | LOCK_NB);
                } while (rc != 0 && errno == EINTR);
                if (rc == 0) {
                    r.held.insert(m_key, Held{fd, 1, self});
                    // The registry owns the descriptor now; left set, the close at the end would
                    // drop the lock just taken.
                    fd = -1;
                    m_acquired = true;
                    break;
                }
                if (errno != EWOULDBLOCK) {
                    m_reason = DataFile::reasonText(errno);
                    break;
                }
            }
        }
        if (deadline.hasExpired()) {
            m_reason = QStringLiteral(
                "файлы игры заняты другой запущенной игрой; попробуйте ещё раз чуть позже");
            break;
        }
        // The mutex is free during the sleep, so another thread can release the folder.
        QThread::msleep(5);
    }
    if (fd >= 0)
        ::close(fd);
}

FolderLock::~FolderLock()
{
    if (!m_acquired)
        return;
    Registry &r = registry();
    const QMutexLocker locker(&r.mutex);
    const auto it = r.held.find(m_key);
    // With two nested locks the first destructor takes the count from 2 to 1 and returns, the
    // second from 1 to 0 and goes on to close.
    if (it == r.held.end() || --it->count > 0)
        return;
    // Closing the only descriptor releases the lock.
    ::close(it->fd);
    r.held.erase(it);
}
