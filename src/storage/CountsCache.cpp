#include "CountsCache.h"

#include "DataFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                             ? xdg
                             : QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(base + QStringLiteral("/kronslov"));
}

QString pathFor(const QString &dataFolder)
{
    const QByteArray where = QFileInfo(dataFolder).absoluteFilePath().toUtf8();
    const QByteArray name =
        QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(16);
    return folder() + QStringLiteral("/hard-level-") + QString::fromLatin1(name) +
           QStringLiteral(".dat");
}

QByteArray entriesKey(const QStringList &entries)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &entry : entries) {
        hash.addData(entry.toUtf8());
        hash.addData(QByteArrayView("\0", 1)); // no entry holds a NUL of its own
    }
    return hash.result().toHex();
}

std::optional<std::vector<qint64>> read(const QString &path, const Key &key, qsizetype entryCount)
{
    const DataFile::FileBytes file = DataFile::readFile(path);
    if (file.status != DataFile::FileBytes::Status::Ok)
        return std::nullopt;
    const QByteArray &bytes = file.bytes;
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

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A temporary file beside it, synced and renamed over it: a reader meets
    // the old file or the new one, never part of one.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(body) != body.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace CountsCache
