// The item reading rule over arbitrary bytes, and the append that the game
// makes to words.dat and mwords.dat.
//
// Input: one byte n, then n % 16 bytes of a word (read as Windows-1251), then
// the file. Checks:
// - the file is read as UTF-8 exactly when it starts with a byte order mark,
//   or holds a byte above 0x7F and every line is valid UTF-8 apart from a
//   character cut at its end; as Windows-1251 otherwise;
// - no item holds a line break, and there are never more items than commas
//   and line ends plus one;
// - the items that canHoldItem, written one to a line, read back as
//   themselves in the same order;
// - appending a word that canHoldItem leaves the old bytes in place and the
//   file then reads as the old items followed by the word.
#include "DataFile.h"
#include "FuzzCheck.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdint>

namespace {

// The length of the start of a UTF-8 sequence that `bytes` ends with, when
// that start could still be completed: 0 when it ends with whole characters.
qsizetype cutCharacter(QByteArrayView bytes)
{
    for (qsizetype k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto lead = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((lead & 0xC0) == 0x80)
            continue;
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (k >= length)
            return 0;
        if (k >= 2) {
            const auto second = static_cast<unsigned char>(bytes[bytes.size() - k + 1]);
            const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
            if (second < low || second > high)
                return 0;
        }
        return k;
    }
    return 0;
}

QString expectedDecoding(QByteArrayView bytes)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    bool high = false;
    for (const char c : bytes)
        high = high || static_cast<unsigned char>(c) >= 0x80;
    if (bom)
        return QString::fromUtf8(bytes.sliced(3));
    bool utf8 = high;
    for (qsizetype start = 0; utf8 && start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        utf8 = line.chopped(cutCharacter(line)).isValidUtf8();
        start = end + 1;
    }
    if (utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder cp1251("windows-1251");
    return cp1251.decode(bytes);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes.data(), bytes.size()) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto *chars = reinterpret_cast<const char *>(data);
    const std::size_t wordBytes = std::min<std::size_t>(data[0] % 16, size - 1);
    QStringDecoder cp1251("windows-1251");
    const QString word = cp1251.decode(QByteArrayView(chars + 1, qsizetype(wordBytes)));
    const QByteArrayView file(chars + 1 + wordBytes, qsizetype(size - 1 - wordBytes));

    const QString text = DataFile::decode(file);
    FUZZ_CHECK(text == expectedDecoding(file), "decoded", text, "expected", expectedDecoding(file));

    const QStringList items = DataFile::parseItems(file);
    qsizetype separators = 0;
    for (const QChar c : text)
        separators += c == u',' || c == u'\r' || c == u'\n';
    FUZZ_CHECK(items.size() <= separators + 1, "items", items);
    for (const QString &item : items)
        FUZZ_CHECK(!item.contains(u'\r') && !item.contains(u'\n'), "item", item);

    QStringList held;
    QByteArray lines;
    for (const QString &item : items) {
        if (DataFile::canHoldItem(item)) {
            held << item;
            lines += DataFile::encode(item) + "\r\n";
        }
    }
    FUZZ_CHECK(DataFile::parseItems(lines) == held, "held", held, "read back",
               DataFile::parseItems(lines));

    if (word.isEmpty() || !DataFile::canHoldItem(word))
        return 0;
    const QString path = QDir(FuzzCheck::scratchFolder()).filePath(QStringLiteral("words.dat"));
    writeAll(path, file);
    const DataFile::WriteResult written = DataFile::appendLine(path, word);
    FUZZ_CHECK(written.ok, "error", written.error);
    const QByteArray after = readAll(path);
    FUZZ_CHECK(after.startsWith(file));
    const DataFile::ReadResult reread = DataFile::readItems(path);
    FUZZ_CHECK(reread.ok, "error", reread.error);
    FUZZ_CHECK(reread.items == items + QStringList{word}, "word", word, "before", items, "after",
               reread.items);
    return 0;
}
