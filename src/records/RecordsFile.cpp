#include "RecordsFile.h"

#include "DataFile.h"
#include "GameDisplay.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RecordsFile {

namespace {

constexpr char kRecordsName[] = "records.dat";
constexpr char kTempName[] = "records1.dat";

QString recordsName()
{
    return QString::fromLatin1(kRecordsName);
}
QString tempName()
{
    return QString::fromLatin1(kTempName);
}

QString reasonText(int error)
{
    return DataFile::reasonText(error);
}

QString notUpdatedText()
{
    return QStringLiteral("\nТаблица рекордов осталась прежней, результат не записан.");
}

bool isEmpty(const RecordEntry &entry)
{
    return entry.level.isEmpty() && entry.margin.isEmpty() && entry.word.isEmpty() &&
           entry.name.isEmpty();
}

QList<RecordEntry> entriesFromItems(const QStringList &items)
{
    QList<RecordEntry> entries;
    const qsizetype n = items.size();
    for (qsizetype i = 0; i < n; i += 4) {
        RecordEntry entry;
        entry.level = items[i];
        if (i + 1 < n)
            entry.margin = items[i + 1];
        if (i + 2 < n)
            entry.word = items[i + 2];
        if (i + 3 < n)
            entry.name = items[i + 3];
        entries.append(entry);
    }
    // Empty lines after the last entry read as empty items; they hold nothing
    // and would otherwise come back from every rewrite as ",,," lines.
    while (!entries.isEmpty() && isEmpty(entries.last()))
        entries.removeLast();
    return entries;
}

// A character at a time, so that one character Windows-1251 lacks costs one
// "?" and never leaves half of itself behind.
QString heldBy1251(const QString &text)
{
    if (DataFile::canEncode(text))
        return text;
    // Letters typed as a base and a combining mark (й as и plus a breve) have
    // a single code in Windows-1251 once composed.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString held;
    held.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size();) {
        const qsizetype length = composed[i].isHighSurrogate() && i + 1 < composed.size() &&
                                         composed[i + 1].isLowSurrogate()
                                     ? 2
                                     : 1;
        const QString character = composed.sliced(i, length);
        held += DataFile::canEncode(character) ? character : QStringLiteral("?");
        i += length;
    }
    return held;
}

// records1.dat while it is being written. Until it has taken the place of
// records.dat, destroying it removes it, so that no failure leaves a partial
// board behind.
class TempFile
{
public:
    explicit TempFile(const FileOps &ops)
        : m_ops(ops)
    {}
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile() { discard(); }

    int error() const { return m_error; }

    bool create(const QString &path)
    {
        m_path = QFile::encodeName(path);
        // A records1.dat left by an update that stopped half way is removed
        // rather than opened: writing through it could follow a link into
        // another file.
        if (::unlink(m_path.constData()) != 0 && errno != ENOENT)
            return fail(errno);
        do {
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            return fail(errno);
        m_created = true;
        return true;
    }

    bool write(const QByteArray &bytes)
    {
        const auto writeFn = m_ops.write ? m_ops.write : &::write;
        const char *p = bytes.constData();
        size_t left = static_cast<size_t>(bytes.size());
        while (left > 0) {
            const ssize_t n = writeFn(m_fd, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(errno);
            }
            if (n == 0)
                return fail(ENOSPC);
            p += n;
            left -= static_cast<size_t>(n);
        }
        return true;
    }

    bool sync()
    {
        const auto fsyncFn = m_ops.fsync ? m_ops.fsync : &::fsync;
        int rc;
        do {
            rc = fsyncFn(m_fd);
        } while (rc != 0 && errno == EINTR);
        return rc == 0 || fail(errno);
    }

    bool close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        // After EINTR the descriptor is closed all the same on Linux.
        return rc == 0 || errno == EINTR || fail(errno);
    }

    // The new board keeps the permissions of the old one: a board kept
    // private stays private.
    bool setMode(mode_t mode) { return ::fchmod(m_fd, mode) == 0 || fail(errno); }

    // One step: records.dat is either the old board or the new one.
    bool renameTo(const QString &path)
    {
        int (*renameFn)(const char *, const char *) = m_ops.rename ? m_ops.rename : &::rename;
        if (renameFn(m_path.constData(), QFile::encodeName(path).constData()) != 0)
            return fail(errno);
        m_created = false;
        return true;
    }

private:
    bool fail(int error)
    {
        m_error = error;
        return false;
    }

    void discard()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_created) {
            ::unlink(m_path.constData());
            m_created = false;
        }
    }

    const FileOps &m_ops;
    QByteArray m_path;
    int m_fd = -1;
    bool m_created = false;
    int m_error = 0;
};

// Makes the rename itself durable. The board is already replaced when this
// runs, so a failure here is not one the player could act on.
void syncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

QString namePrompt()
{
    return QStringLiteral(
        "УРА! Ваш результат достоен занесения в таблицу рекордов! Введите ваше имя: ");
}
QString nameTitle()
{
    return QStringLiteral("Введение имени");
}

} // namespace

int fieldValue(const QString &field)
{
    const qsizetype n = field.size();
    qsizetype pos = 0;
    const bool negative = n > 0 && field[0] == u'-';
    if (negative)
        ++pos;
    const qsizetype firstDigit = pos;
    // One past the int range is enough to saturate at either end.
    constexpr qint64 limit = qint64(INT_MAX) + 1;
    qint64 value = 0;
    while (pos < n && field[pos] >= u'0' && field[pos] <= u'9') {
        value = qMin(limit, value * 10 + (field[pos].unicode() - u'0'));
        ++pos;
    }
    if (pos == firstDigit)
        return 0;
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(qMin<qint64>(value, INT_MAX));
}

QList<RecordEntry> defaultBoard()
{
    QList<RecordEntry> board;
    board.reserve(LevelCount * RowsPerLevel);
    for (int level = 1; level <= LevelCount; ++level) {
        for (int row = 0; row < RowsPerLevel; ++row)
            board.append(RecordEntry{QString::number(level), QStringLiteral("0"), {}, {}});
    }
    return board;
}

ReadResult readBoard(const QString &path)
{
    ReadResult result;
    const DataFile::FileBytes file = DataFile::readFile(path);
    switch (file.status) {
    case DataFile::FileBytes::Status::Ok:
        result.status = ReadResult::Status::Read;
        result.entries = entriesFromItems(DataFile::parseItems(file.bytes));
        break;
    case DataFile::FileBytes::Status::Missing:
        result.status = ReadResult::Status::Missing;
        result.entries = defaultBoard();
        break;
    case DataFile::FileBytes::Status::OpenFailed:
    case DataFile::FileBytes::Status::ReadFailed:
        result.status = ReadResult::Status::Unreadable;
        result.entries = defaultBoard();
        result.error = QStringLiteral("Не удалось прочитать файл %1: %2.")
                           .arg(recordsName(), reasonText(file.error));
        break;
    }
    return result;
}

QList<RecordEntry> read(const QString &path)
{
    return readBoard(path).entries;
}

QString encodeField(const QString &text)
{
    QString field = text;
    field.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    field = heldBy1251(field);
    // A double quote the reader would take as the start of a quoted item, or
    // one inside a field that has to be quoted, becomes ”: it looks like the
    // quote it stands for and is a plain character to the reader. Changing
    // them all keeps a pair of quotes a pair.
    if (field.startsWith(u'"'))
        field.replace(u'"', u'\u201D');
    if (DataFile::canHoldItem(field))
        return field;
    field.replace(u'"', u'\u201D');
    return u'"' + field + u'"';
}

QString entryLine(const RecordEntry &entry)
{
    return encodeField(entry.level) + u',' + encodeField(entry.margin) + u',' +
           encodeField(entry.word) + u',' + encodeField(entry.name);
}

int findTarget(const QList<RecordEntry> &entries, int level, int margin)
{
    int threshold = margin;
    int target = -1;
    int ofLevel = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RecordEntry &entry = entries[i];
        if (fieldValue(entry.level) != level)
            continue;
        if (++ofLevel > RowsPerLevel)
            break;
        const int stored = fieldValue(entry.margin);
        if (stored < threshold) {
            target = static_cast<int>(i);
            threshold = stored;
        }
    }
    return target;
}

void EnterRecord(const QString &folder, GameDisplay &display, int level, int margin,
                 const QString &word)
{
    EnterRecordUsing(folder, display, level, margin, word, FileOps{});
}

void EnterRecordUsing(const QString &folder, GameDisplay &display, int level, int margin,
                      const QString &word, const FileOps &ops)
{
    const QDir dir(folder);
    const QString recordsPath = dir.filePath(recordsName());
    ReadResult board = readBoard(recordsPath);
    // Rewriting a board that could not be read would throw away every result
    // it holds.
    if (board.status == ReadResult::Status::Unreadable) {
        display.messageBox(board.error + notUpdatedText());
        return;
    }
    const int target = findTarget(board.entries, level, margin);
    if (target < 0)
        return;

    // The rename would replace even a board that may not be written, since
    // only the folder decides a rename; such a board is left as it is.
    const QByteArray nativePath = QFile::encodeName(recordsPath);
    struct stat old {};
    const bool exists = ::stat(nativePath.constData(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, nativePath.constData(), W_OK, AT_EACCESS) != 0) {
        display.messageBox(QStringLiteral("Не удалось записать файл %1: %2.")
                               .arg(recordsName(), reasonText(errno)) +
                           notUpdatedText());
        return;
    }

    // records1.dat is made before the name is asked, so that a folder that
    // takes no files is reported without asking for a name in vain.
    TempFile temp(ops);
    const auto failed = [&](const QString &what) {
        display.messageBox(what.arg(reasonText(temp.error())) + notUpdatedText());
    };
    if (!temp.create(dir.filePath(tempName())) || (exists && !temp.setMode(old.st_mode & 07777))) {
        failed(QStringLiteral("Не удалось создать файл %1: %2.").arg(tempName()));
        return;
    }

    const QString name = display.inputBox(namePrompt(), nameTitle());
    board.entries[target] =
        RecordEntry{QString::number(level), QString::number(margin), word, name};

    QByteArray bytes;
    for (const RecordEntry &entry : std::as_const(board.entries))
        bytes += DataFile::encode(entryLine(entry)) + "\r\n";
    // Windows-1251 bytes that happen to be valid UTF-8 (text read from a
    // damaged UTF-8 board, say) would read back as other text; the board is
    // then written in UTF-8, which reads back as written.
    if (DataFile::looksLikeUtf8(bytes)) {
        bytes.clear();
        for (const RecordEntry &entry : std::as_const(board.entries))
            bytes += entryLine(entry).toUtf8() + "\r\n";
    }

    if (!temp.write(bytes)) {
        failed(QStringLiteral("Не удалось записать файл %1: %2.").arg(tempName()));
        return;
    }
    if (!temp.sync()) {
        failed(QStringLiteral("Не удалось сохранить на диск файл %1: %2.").arg(tempName()));
        return;
    }
    if (!temp.close()) {
        failed(QStringLiteral("Не удалось записать файл %1: %2.").arg(tempName()));
        return;
    }
    if (!temp.renameTo(recordsPath)) {
        failed(QStringLiteral("Не удалось переименовать файл %1 в %2: %3.")
                   .arg(tempName(), recordsName()));
        return;
    }
    syncFolder(dir.absolutePath());
    display.showRecordForm();
}

} // namespace RecordsFile
