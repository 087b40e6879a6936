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

// The fields of /proc/PID/stat after the command's name, which is in
// parentheses and may hold blanks: the state (3rd field) first.
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

// The 22nd field, the start in clock ticks since the boot.
QString startTicks(const QList<QByteArray> &fields)
{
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
    const QString ticks = startTicks(statFields(pid));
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
    if (!ok || pid <= 0)
        return false;
    const QList<QByteArray> fields = statFields(pid);
    // A process killed and not yet reaped by its parent (a zombie, or one
    // being taken down) has ended all the same: its game is free.
    if (fields.isEmpty() || fields.at(0) == "Z" || fields.at(0) == "X")
        return false;
    return startTicks(fields) == parts[2];
}
