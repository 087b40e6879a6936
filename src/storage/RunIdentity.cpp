#include "RunIdentity.h"

#include "PosixFile.h"

#include <QByteArray>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray readProc(const QString &path)
{
    const int fd = PosixFile::open(path, O_RDONLY);
    if (fd < 0)
        return {};
    QByteArray bytes;
    // /proc files report no size: read until the end.
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    PosixFile::close(fd);
    return bytes;
}

QString bootId()
{
    return QString::fromLatin1(
        readProc(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
}

// The 22nd field of /proc/PID/stat, in clock ticks since the boot; the
// command's name before it is in parentheses and may hold blanks.
QString startTicks(qint64 pid)
{
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name: state (3rd field) ... starttime (22nd).
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

} // namespace

QString RunIdentity::current()
{
    static const QString identity = of(::getpid());
    return identity;
}

QString RunIdentity::of(qint64 pid)
{
    const QString ticks = startTicks(pid);
    if (ticks.isEmpty())
        return {};
    return QStringLiteral("%1/%2/%3").arg(bootId()).arg(pid).arg(ticks);
}

bool RunIdentity::isRunning(const QString &identity)
{
    const QStringList parts = identity.split(u'/');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[2].isEmpty() || parts[0] != bootId())
        return false;
    bool ok = false;
    const qint64 pid = parts[1].toLongLong(&ok);
    return ok && pid > 0 && startTicks(pid) == parts[2];
}
