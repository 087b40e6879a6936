#include "CountsCache.h"

#include "DataFile.h"
#include "DataFolder.h"
#include "FileRewrite.h"
#include "PosixFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMagic = QByteArrayLiteral("kronslov hard-level counts 1");

QByteArray checksum(QByteArrayView body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

} // namespace

namespace CountsCache {

QString folder()
{
    const QString xdg = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg + QStringLiteral("/kronslov"));
    // Never QDir::homePath(), which falls back to the root folder, nor a
    // relative $HOME, which would put the file into the folder played in.
    const QString home = DataFolder::homeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.cache/kronslov");
}

bool isUsableFolder(const QString &cacheFolder)
{
    if (cacheFolder.isEmpty())
        return false;
    const QString base = QFileInfo(cacheFolder).absolutePath();
    // Made private when they are new; one that is there must be the
    // player's already, or another user could swap the file for a link.
    if (!QFileInfo::exists(base) && !QDir().mkpath(base))
        return false;
    if (!DataFolder::isPlayersOwn(base))
        return false;
    if (::mkdir(QFile::encodeName(cacheFolder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(QFile::encodeName(cacheFolder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           DataFolder::isPlayersOwn(cacheFolder);
}

QString pathFor(const QString &dataFolder)
{
    if (folder().isEmpty())
        return QString();
    const QByteArray where = QFileInfo(dataFolder).absoluteFilePath().toUtf8();
    const QByteArray name =
        QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(16);
    return folder() + QStringLiteral("/hard-level-") + QString::fromLatin1(name) +
           QStringLiteral(".dat");
}

QByteArray entriesKey(const QStringList &entries)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each entry with its length before it: no two lists give the same
    // stream, whatever characters an entry holds.
    for (const QString &entry : entries) {
        const QByteArray utf8 = entry.toUtf8();
        hash.addData(QByteArray::number(utf8.size()) + ':');
        hash.addData(utf8);
    }
    return hash.result().toHex();
}

std::optional<std::vector<qint64>> read(const QString &path, const Key &key, qsizetype entryCount)
{
    // The checksum tells damage, not who wrote the file: only a file of the
    // player's own, in a folder of the player's own, is believed.
    if (path.isEmpty() || !isUsableFolder(QFileInfo(path).absolutePath()))
        return std::nullopt;
    const int fd = PosixFile::open(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    QByteArray bytes;
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const int error = own ? PosixFile::readAll(fd, bytes) : EPERM;
    ::close(fd);
    if (error != 0)
        return std::nullopt;
    // The checksum line closes the file; everything before it is checked.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const qsizetype lastStart = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArrayView body(bytes.constData(), lastStart);
    const QByteArray last = bytes.mid(lastStart, bytes.size() - 1 - lastStart);
    if (last != QByteArrayLiteral("sha256 ") + checksum(body))
        return std::nullopt;

    const QList<QByteArray> lines = body.toByteArray().split('\n');
    // magic, words, entries, count, the scores, and the empty rest after the last line end
    if (lines.size() != 5 + entryCount || !lines.last().isEmpty())
        return std::nullopt;
    if (lines[0] != kMagic || lines[1] != QByteArrayLiteral("words ") + key.words ||
        lines[2] != QByteArrayLiteral("entries ") + key.entries ||
        lines[3] != QByteArrayLiteral("count ") + QByteArray::number(entryCount))
        return std::nullopt;
    std::vector<qint64> counts;
    counts.reserve(static_cast<std::size_t>(entryCount));
    for (qsizetype i = 0; i < entryCount; ++i) {
        const QByteArray &line = lines[4 + i];
        bool ok = false;
        const qint64 count = line.toLongLong(&ok);
        if (!ok || count < 0 || QByteArray::number(count) != line)
            return std::nullopt;
        counts.push_back(count);
    }
    return counts;
}

bool write(const QString &path, const Key &key, const std::vector<qint64> &counts)
{
    QByteArray body;
    body.reserve(static_cast<qsizetype>(counts.size()) * 6 + 256);
    body += kMagic + '\n';
    body += QByteArrayLiteral("words ") + key.words + '\n';
    body += QByteArrayLiteral("entries ") + key.entries + '\n';
    body += QByteArrayLiteral("count ") +
            QByteArray::number(static_cast<qsizetype>(counts.size())) + '\n';
    for (const qint64 count : counts)
        body += QByteArray::number(count) + '\n';
    body += QByteArrayLiteral("sha256 ") + checksum(body) + '\n';

    if (path.isEmpty() || !isUsableFolder(QFileInfo(path).absolutePath()))
        return false;
    // Replaced as a data file is, so that a reader meets the old file or the
    // new one; a link in its place, which only the player could have made in
    // the player's own folder, is still never followed out of it.
    FileRewrite rewrite(path);
    return rewrite.prepare(body.size()) && rewrite.commit(body);
}

} // namespace CountsCache
