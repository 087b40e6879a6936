#include "RecordsFile.h"

#include "DataFile.h"
#include "DataFiles.h"
#include "RecordPrompt.h"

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

const QString &recordsName()
{
    return DataFiles::Records;
}

QString reasonText(int error)
{
    return DataFile::reasonText(error);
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
    board.reserve(qsizetype{LevelCount} * RowsPerLevel);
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

QByteArray boardBytes(const QList<RecordEntry> &entries)
{
    QByteArray bytes;
    for (const RecordEntry &entry : entries)
        bytes += DataFile::encode(entryLine(entry)) + "\r\n";
    // Windows-1251 bytes that happen to be valid UTF-8 (text read from a
    // damaged UTF-8 board, say) would read back as other text; the board is
    // then written in UTF-8, which reads back as written.
    if (DataFile::looksLikeUtf8(bytes)) {
        bytes.clear();
        for (const RecordEntry &entry : entries)
            bytes += entryLine(entry).toUtf8() + "\r\n";
    }
    return bytes;
}

QList<RecordEntry> withDeliveredRows(QList<RecordEntry> entries)
{
    for (int level = 1; level <= LevelCount; ++level) {
        int rows = 0;
        for (const RecordEntry &entry : std::as_const(entries))
            rows += fieldValue(entry.level) == level ? 1 : 0;
        for (; rows < RowsPerLevel; ++rows)
            entries.append(RecordEntry{QString::number(level), QStringLiteral("0"), {}, {}});
    }
    return entries;
}

void enterRecord(const QString &folder, RecordPrompt &prompt, int level, int margin,
                 const QString &word)
{
    enterRecordUsing(folder, prompt, level, margin, word, FileOps{});
}

void enterRecordUsing(const QString &folder, RecordPrompt &prompt, int level, int margin,
                      const QString &word, const FileOps &ops)
{
    RecordStep step(folder, ops);
    finishStep(prompt, step.begin(level, margin, word),
               [&step](const QString &name) { return step.enterName(name); });
}

void finishStep(RecordPrompt &prompt, const RecordStep::Outcome &outcome,
                const std::function<RecordStep::Outcome(const QString &name)> &enterName)
{
    RecordStep::Outcome now = outcome;
    if (now.kind == RecordStep::Outcome::Kind::NeedsName)
        now = enterName(prompt.askName(now.text, now.title));
    answer(prompt, now);
}

void answer(RecordPrompt &prompt, const RecordStep::Outcome &outcome)
{
    switch (outcome.kind) {
    case RecordStep::Outcome::Kind::NoRecord:
    case RecordStep::Outcome::Kind::NeedsName:
        break;
    case RecordStep::Outcome::Kind::Entered:
        prompt.showHonourBoard();
        break;
    case RecordStep::Outcome::Kind::Failed:
        prompt.tell(outcome.text);
        break;
    }
}

} // namespace RecordsFile
