#include "FileRewrite.h"

#include "FolderLock.h"
#include "PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The player knows the data file, not its temporary twin: every message
// names the data file.
const char16_t kWriteFailed[] = u"Не удалось записать файл %1: %2";
const char16_t kCreateFailed[] = u"Не удалось создать временный файл для %1: %2";
const char16_t kSyncFailed[] = u"Не удалось сохранить на диск файл %1: %2";
const char16_t kRenameFailed[] = u"Не удалось заменить файл %1 новым: %2";

// "records.dat" -> "records1.dat", the name its rewrite has always used.
QString tempBase(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return fileName + u'1';
    return fileName.left(dot) + u'1' + fileName.mid(dot);
}

int systemFallocate(int fd, off_t offset, off_t length)
{
    int rc;
    do {
        rc = ::posix_fallocate(fd, offset, length);
    } while (rc == EINTR);
    return rc;
}

} // namespace

FileRewrite::FileRewrite(const QString &path, const Ops &ops)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_ops(ops)
{}

FileRewrite::~FileRewrite()
{
    discard();
}

QString FileRewrite::tempPath() const
{
    return QFile::decodeName(m_temp);
}

bool FileRewrite::fail(const char16_t *what, int error)
{
    m_errno = error;
    m_error =
        QString::fromUtf16(what).arg(QFileInfo(m_path).fileName(), DataFile::reasonText(error));
    discard();
    return false;
}

bool FileRewrite::refuse(const QString &why)
{
    m_errno = EPERM;
    m_error = DataFile::fileErrorText(QFileInfo(m_path).fileName(), why);
    discard();
    return false;
}

bool FileRewrite::resolve()
{
    const QByteArray native = QFile::encodeName(m_path);
    m_target = m_path;
    m_exists = false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        return fail(kWriteFailed, errno);
    }
    if (S_ISLNK(st.st_mode)) {
        const DataFile::LinkTarget link = DataFile::followOwnLink(m_path);
        if (!link.ok)
            return refuse(link.why);
        m_target = link.path;
        if (::stat(QFile::encodeName(m_target).constData(), &st) != 0)
            return fail(kWriteFailed, errno);
    }
    if (S_ISDIR(st.st_mode))
        return fail(kWriteFailed, EISDIR);
    if (!S_ISREG(st.st_mode))
        return fail(kWriteFailed, EINVAL);
    // The rename would replace even a file that may not be written, since
    // only the folder decides a rename; such a file is left as it is.
    if (::faccessat(AT_FDCWD, QFile::encodeName(m_target).constData(), W_OK, AT_EACCESS) != 0)
        return fail(kWriteFailed, errno);
    m_exists = true;
    m_mode = st.st_mode & 07777;
    return true;
}

void FileRewrite::removeStale(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString base = tempBase(target.fileName());
    static const QRegularExpression ownSuffix(QStringLiteral("^\\.[0-9]+\\.[0-9a-f]+$"));
    const QStringList names =
        folder.entryList({base, base + QStringLiteral(".*")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == base || ownSuffix.match(name.mid(base.size())).hasMatch())
            removeIfStale(folder.filePath(name));
    }
}

void FileRewrite::removeIfStale(const QString &tempPath)
{
    const QByteArray path = QFile::encodeName(tempPath);
    // Only a regular file of the player's that no game holds; a link is
    // nobody's temporary file and stays.
    const int fd = PosixFile::open(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(path.constData());
    ::close(fd);
}

bool FileRewrite::prepare(qint64 reserve)
{
    discard();
    if (!resolve())
        return false;
    removeStale(m_target);

    const QFileInfo target(m_target);
    const QString base = tempBase(target.fileName());
    QString name;
    for (int attempt = 0;; ++attempt) {
        name = QStringLiteral("%1.%2.%3")
                   .arg(base)
                   .arg(::getpid())
                   .arg(QRandomGenerator::global()->bounded(0x1000000), 0, 16);
        m_temp = QFile::encodeName(target.absoluteDir().filePath(name));
        m_fd = PosixFile::open(m_temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (m_fd >= 0)
            break;
        m_temp.clear();
        if (errno == EEXIST && attempt < 16)
            continue;
        return fail(kCreateFailed, errno);
    }
    // Held until the file is gone: the mark that a live game owns it.
    (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    // The new file keeps the permissions of the old one: a file kept
    // private stays private.
    if (m_exists && ::fchmod(m_fd, m_mode) != 0)
        return fail(kCreateFailed, errno);
    if (reserve > 0) {
        const auto fallocateFn = m_ops.fallocate ? m_ops.fallocate : &systemFallocate;
        const int rc = fallocateFn(m_fd, 0, off_t(reserve));
        // A file system that cannot reserve still takes the write.
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL && rc != ENOSYS)
            return fail(kWriteFailed, rc);
    }
    return true;
}

bool FileRewrite::commit(const QByteArray &bytes, Place place)
{
    if (m_fd < 0)
        return fail(kWriteFailed, EBADF);
    const QString folder = QFileInfo(tempPath()).absolutePath();
    // The file may have changed while the player was asked: look again.
    // A failure there has already removed the temporary file.
    if (!resolve())
        return false;
    if (place == Place::IfAbsent && m_exists)
        return fail(kWriteFailed, EEXIST);
    if (QFileInfo(m_target).absolutePath() != folder)
        return refuse(QStringLiteral("это символическая ссылка на файл вне папки игры"));
    if (m_exists && ::fchmod(m_fd, m_mode) != 0)
        return fail(kWriteFailed, errno);

    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        return fail(kWriteFailed, errno);
    if (const int error = PosixFile::writeAll(m_fd, bytes, m_ops.write))
        return fail(kWriteFailed, error);
    // The reserve may have made the file longer than its text.
    if (const int error = PosixFile::truncate(m_fd, off_t(bytes.size())))
        return fail(kWriteFailed, error);
    if (const int error = PosixFile::sync(m_fd, m_ops.fsync))
        return fail(kSyncFailed, error);

    // A file system that writes back late reports its failure here. A copy
    // of the descriptor keeps the mark until the file has its name, so that
    // no other game takes it for stale meanwhile.
    const int mark = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    const int closed = PosixFile::close(m_fd);
    m_fd = mark;
    if (closed != 0)
        return fail(kWriteFailed, closed);

    const QByteArray target = QFile::encodeName(m_target);
    if (place == Place::Replace) {
        const auto renameFn = m_ops.rename ? m_ops.rename : &::rename;
        if (renameFn(m_temp.constData(), target.constData()) != 0)
            return fail(kRenameFailed, errno);
        // Renamed, the file is the data file: it must not be removed now.
        m_temp.clear();
    } else if (::link(m_temp.constData(), target.constData()) != 0) {
        return fail(kWriteFailed, errno);
    }
    discard(); // a linked file keeps its name, the temporary one goes
    PosixFile::syncFolder(folder);
    return true;
}

void FileRewrite::discard()
{
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

DataFile::WriteResult FileRewrite::replace(const QString &path, const QByteArray &bytes,
                                           const Ops &ops)
{
    DataFile::WriteResult result;
    const FolderLock lock(QFileInfo(path).absolutePath());
    if (!lock.acquired()) {
        result.error = DataFile::fileErrorText(QFileInfo(path).fileName(), lock.reason());
        return result;
    }
    FileRewrite rewrite(path, ops);
    if (!rewrite.prepare(bytes.size()) || !rewrite.commit(bytes)) {
        result.error = rewrite.error();
        return result;
    }
    result.ok = true;
    return result;
}
