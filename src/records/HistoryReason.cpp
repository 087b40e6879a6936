/*
 * Sorts an SQLite failure into a kind and words it for the player. The busy test, the damage test
 * and the wording all start from code(), so extended codes fall in with their family. of() logs
 * before it chooses its words, so a call has an effect even when the returned text is dropped.
 */
#include "HistoryReason.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcHistory, "kronslov.history")

namespace {

// SQLite's primary result codes.
constexpr int kPerm = 3;
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kIoErr = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCantOpen = 14;
constexpr int kAuth = 23;
constexpr int kNotADatabase = 26;

bool folderWritable(const QString &path)
{
    // The folder is asked about, not the file: SQLite makes its journal beside the database, so a
    // writable file alone is not enough.
    return ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) == 0;
}

} // namespace

namespace HistoryReason {

int code(const QSqlError &error)
{
    bool ok = false;
    const int native = error.nativeErrorCode().toInt(&ok);
    // 266 & 0xff is 10, kIoErr; text that is no number gives -1, which matches no constant here.
    return ok ? native & 0xff : -1;
}

bool isBusy(const QSqlError &error)
{
    const int c = code(error);
    return c == kBusy || c == kLocked;
}

bool isDamage(const QSqlError &error)
{
    const int c = code(error);
    return c == kCorrupt || c == kNotADatabase;
}

QString of(const QSqlError &error, const QString &path)
{
    qCWarning(lcHistory, "%s: %s (%s)", qPrintable(path), qPrintable(error.text()),
              qPrintable(error.nativeErrorCode()));
    switch (code(error)) {
    case kBusy:
    case kLocked:
        return QStringLiteral("файл занят другой запущенной игрой");
    case kReadOnly:
    case kCantOpen:
        if (!folderWritable(path))
            return QStringLiteral("папка игры открыта только для чтения");
        return code(error) == kReadOnly ? QStringLiteral("файл открыт только для чтения")
                                        : QStringLiteral("файл не открывается");
    case kPerm:
    case kAuth:
        return QStringLiteral("нет прав на этот файл");
    case kFull:
        return QStringLiteral("диск заполнен");
    case kIoErr: {
        // The extended codes of a read: SQLITE_IOERR_READ and _SHORT_READ.
        bool ok = false;
        // Parsed again in full, as code() drops the bits that tell a read from a write: 10 | 1 <<
        // 8 is 266, 10 | 2 << 8 is 522.
        const int extended = error.nativeErrorCode().toInt(&ok);
        if (ok && (extended == (kIoErr | 1 << 8) || extended == (kIoErr | 2 << 8)))
            return QStringLiteral("файл не читается с диска");
        return QStringLiteral("не удалось записать на диск: места на нём нет или он неисправен");
    }
    case kCorrupt:
    case kNotADatabase:
        return QStringLiteral("файл повреждён");
    default:
        return QStringLiteral("файл не в том виде, в каком его ведёт игра");
    }
}

} // namespace HistoryReason
