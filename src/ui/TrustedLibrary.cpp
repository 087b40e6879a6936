#include "TrustedLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TrustedLibrary {

namespace {

bool ownedByRootOrPlayer(const struct stat &st)
{
    return st.st_uid == 0 || st.st_uid == ::geteuid();
}

// Every folder from `folder` up to the root folder. A folder that others
// may write would let them rename the one below it and put their own in
// its place; the sticky bit forbids renaming what is not theirs.
bool foldersAreSafe(const QString &folder, QString &why)
{
    QString at = folder;
    bool belowIsOurs = true; // the folder below `at` is owned by root or the player
    for (;;) {
        struct stat st {};
        if (::lstat(QFile::encodeName(at).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            why = QStringLiteral("%1 is not a folder").arg(at);
            return false;
        }
        if (!ownedByRootOrPlayer(st)) {
            why = QStringLiteral("%1 belongs to another user").arg(at);
            return false;
        }
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && !((st.st_mode & S_ISVTX) && belowIsOurs && at != folder)) {
            why = QStringLiteral("others may write %1").arg(at);
            return false;
        }
        belowIsOurs = true;
        if (at == QLatin1String("/"))
            return true;
        at = QFileInfo(at).absolutePath();
    }
}

} // namespace

void *load(const QString &path, QString &why)
{
    // The folder's real path: its links resolved once, then each folder of
    // it checked as it stands.
    char *real = ::realpath(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), nullptr);
    if (real == nullptr) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    const QString folder = QFile::decodeName(real);
    std::free(real);
    if (!foldersAreSafe(folder, why))
        return nullptr;
    const QByteArray file = QFile::encodeName(QDir(folder).filePath(QFileInfo(path).fileName()));
    const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !ownedByRootOrPlayer(st) ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        why = QStringLiteral("not a regular file of root's or the player's that only its owner "
                             "may change");
        return nullptr;
    }
    // The checked file itself, through its descriptor: a name swapped after
    // the check cannot bring in another. Without /proc, the folders checked
    // above keep anyone else from swapping the name.
    // The dynamic loader takes a name it has loaded before for that library
    // again, and descriptor numbers come back: each load names its
    // descriptor its own way.
    static std::atomic<int> loads{0};
    const QByteArray viaFd =
        "/proc/self/fd/" + QByteArray("./").repeated(loads++) + QByteArray::number(fd);
    const bool procThere = ::access(viaFd.constData(), F_OK) == 0;
    void *handle =
        ::dlopen(procThere ? viaFd.constData() : file.constData(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);
    if (handle == nullptr)
        why = QString::fromLocal8Bit(::dlerror());
    return handle;
}

} // namespace TrustedLibrary
