// Reading records.dat and the record step's rewrite of it.
//
// Input: a flags byte (level, a missing file, an injected fault), the margin
// (two bytes, little-endian, signed), a byte budget for the injected fault,
// the name and the main word (a length byte, then UTF-16 code units), then
// the file. The name is what the player types into the name box. Checks:
// - a result that beats no line of its level asks nothing and changes nothing;
// - otherwise the name is asked once, the board is shown, no temporary board
//   is left, and the file reads back as the same entries in the same order
//   (a level short of ten rows followed by delivered empty ones), the
//   replaced one holding the game's level, margin, word and name. Each field
//   reads back unchanged where the file can hold it, and otherwise as written
//   by the documented rules (line breaks become blanks, characters
//   Windows-1251 lacks become "?", double quotes become ” where they would be
//   taken as quoting);
// - a second update leaves every other entry exactly as the first left it;
// - with a fault injected into a write, the fsync or the rename, the player
//   is told, the file holds its old bytes and no temporary board is left.
#include "DataFile.h"
#include "FaultStubs.h"
#include "FuzzCheck.h"
#include "RecordingDisplay.h"
#include "RecordsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <unistd.h>

namespace {

struct Reader {
    const std::uint8_t *data;
    std::size_t size;
    std::size_t pos = 0;

    std::uint8_t byte() { return pos < size ? data[pos++] : 0; }
    QString utf16(std::size_t units)
    {
        QString text;
        for (std::size_t i = 0; i < units && pos + 1 < size; ++i, pos += 2)
            text += QChar(char16_t(data[pos] | (data[pos + 1] << 8)));
        return text;
    }
    QByteArrayView rest() const
    {
        return pos < size ? QByteArrayView(reinterpret_cast<const char *>(data + pos),
                                           qsizetype(size - pos))
                          : QByteArrayView();
    }
};

QString heldBy1251(const QString &text)
{
    if (DataFile::canEncode(text))
        return text;
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString held;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        qsizetype length = 1;
        if (composed[i].isHighSurrogate() && i + 1 < composed.size() &&
            composed[i + 1].isLowSurrogate())
            length = 2;
        const QString character = composed.sliced(i, length);
        held += DataFile::canEncode(character) ? character : QStringLiteral("?");
        i += length - 1;
    }
    return held;
}

// What a field reads back as after a rewrite.
QString readBack(const QString &field)
{
    QString text = field;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    text = heldBy1251(text);
    if (text.startsWith(u'"'))
        text.replace(u'"', u'\u201D');
    if (!DataFile::canHoldItem(text))
        text.replace(u'"', u'\u201D');
    return text;
}

RecordEntry readBack(const RecordEntry &entry)
{
    return {readBack(entry.level), readBack(entry.margin), readBack(entry.word),
            readBack(entry.name)};
}

bool operator==(const RecordEntry &a, const RecordEntry &b)
{
    return a.level == b.level && a.margin == b.margin && a.word == b.word && a.name == b.name;
}

QStringList fields(const RecordEntry &e)
{
    return {e.level, e.margin, e.word, e.name};
}

// The numeric value of a field: the decimal number it begins with.
qint64 valueOf(const QString &field)
{
    qsizetype pos = field.startsWith(u'-') ? 1 : 0;
    qint64 value = 0;
    const qsizetype first = pos;
    for (; pos < field.size() && field[pos].isDigit() && field[pos].unicode() < 0x80; ++pos)
        value = std::min<qint64>(value * 10 + (field[pos].unicode() - u'0'), qint64(INT_MAX) + 1);
    if (pos == first)
        return 0;
    return field.startsWith(u'-') ? -value : std::min<qint64>(value, INT_MAX);
}

// The first of the lowest margins among the first ten entries of the level,
// when it is strictly below the game's margin.
qsizetype expectedTarget(const QList<RecordEntry> &entries, int level, int margin)
{
    qsizetype target = -1;
    qint64 threshold = margin;
    int seen = 0;
    for (qsizetype i = 0; i < entries.size() && seen < 10; ++i) {
        if (valueOf(entries[i].level) != level)
            continue;
        ++seen;
        if (valueOf(entries[i].margin) < threshold) {
            threshold = valueOf(entries[i].margin);
            target = i;
        }
    }
    return target;
}

// No temporary board is left behind, whatever its name.
bool noTempFile(const QDir &dir)
{
    return dir.entryList({QStringLiteral("records1.dat*")}, QDir::AllEntries | QDir::Hidden)
        .isEmpty();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in{data, size};
    const std::uint8_t flags = in.byte();
    const int level = 1 + (flags & 0x0F) % 3;
    const bool missing = (flags & 0x80) != 0;
    const int fault = (flags >> 4) & 7; // 4: write, 5: fsync, 6: rename
    const std::uint8_t low = in.byte();
    const int margin = static_cast<std::int16_t>(low | (in.byte() << 8));
    FaultStubs::budget = std::size_t(in.byte()) * 16;
    const QString name = in.utf16(in.byte() % 40);
    const QString word = in.utf16(in.byte() % 16);
    const QByteArrayView file = in.rest();

    const QDir dir(FuzzCheck::scratchFolder());
    const QString path = dir.filePath(QStringLiteral("records.dat"));
    QFile::remove(path);
    if (!missing) {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly));
        FUZZ_CHECK(out.write(file.data(), file.size()) == file.size());
    }

    RecordsFile::ReadResult before = RecordsFile::readBoard(path);
    FUZZ_CHECK(before.status == (missing ? RecordsFile::ReadResult::Status::Missing
                                         : RecordsFile::ReadResult::Status::Read));
    // Levels short of ten rows take records in the delivered empty rows.
    before.entries = RecordsFile::withDeliveredRows(before.entries);
    const qsizetype target = expectedTarget(before.entries, level, margin);

    RecordsFile::FileOps ops;
    ops.fsync = FaultStubs::fsyncSkipped;
    if (fault == 4)
        ops.write = FaultStubs::writeWithinBudget;
    else if (fault == 5)
        ops.fsync = FaultStubs::fsyncFails;
    else if (fault == 6)
        ops.rename = FaultStubs::renameRefused;
    const bool faulty = fault >= 4 && fault <= 6;

    RecordingDisplay display;
    display.inputs << name;
    RecordsFile::enterRecordUsing(dir.path(), display, level, margin, word, ops);
    FUZZ_CHECK(noTempFile(dir));

    if (target < 0) {
        FUZZ_CHECK(display.log.isEmpty(), "log", display.log);
        FUZZ_CHECK(missing ? !QFile::exists(path) : readAll(path) == file.toByteArray());
        return 0;
    }
    FUZZ_CHECK(display.prompts.size() == 1);

    // A failed write that still fitted the whole board is no failure.
    const bool failed = !display.messages.isEmpty();
    if (failed) {
        FUZZ_CHECK(faulty, "message", display.messages.first());
        FUZZ_CHECK(display.messages.size() == 1 && display.honourBoardShown == 0);
        FUZZ_CHECK(display.messages.first().contains(QStringLiteral("records.dat")) &&
                       display.messages.first().contains(QStringLiteral("не записан")),
                   "message", display.messages.first());
        FUZZ_CHECK(missing ? !QFile::exists(path) : readAll(path) == file.toByteArray());
        return 0;
    }
    FUZZ_CHECK(fault != 5 && fault != 6);
    FUZZ_CHECK(display.honourBoardShown == 1);

    const QByteArray written = readAll(path);
    const RecordsFile::ReadResult after = RecordsFile::readBoard(path);
    FUZZ_CHECK(after.status == RecordsFile::ReadResult::Status::Read);
    FUZZ_CHECK(after.entries.size() == before.entries.size());
    FUZZ_CHECK(written.count("\r\n") == after.entries.size() && written.endsWith("\r\n"));
    for (qsizetype i = 0; i < after.entries.size(); ++i) {
        const RecordEntry expected =
            i == target
                ? readBack(RecordEntry{QString::number(level), QString::number(margin), word, name})
                : readBack(before.entries[i]);
        FUZZ_CHECK(after.entries[i] == expected, "read back", fields(after.entries[i]), "expected",
                   fields(expected), "before", fields(before.entries[i]));
    }

    // A second update replaces one more line and keeps every other as it is.
    const qsizetype second = expectedTarget(after.entries, level, SHRT_MAX);
    if (second < 0)
        return 0;
    RecordingDisplay again;
    again.inputs << QStringLiteral("Оля");
    RecordsFile::enterRecordUsing(dir.path(), again, level, SHRT_MAX, QStringLiteral("СЛОН"),
                                  RecordsFile::FileOps{nullptr, FaultStubs::fsyncSkipped, nullptr});
    FUZZ_CHECK(again.honourBoardShown == 1 && again.messages.isEmpty());
    const QList<RecordEntry> third = RecordsFile::read(path);
    FUZZ_CHECK(third.size() == after.entries.size());
    for (qsizetype i = 0; i < third.size(); ++i) {
        if (i != second)
            FUZZ_CHECK(third[i] == after.entries[i], "second", fields(third[i]), "first",
                       fields(after.entries[i]));
    }
    return 0;
}
