// The item reading rule over arbitrary bytes, and the append that the game
// makes to words.dat and mwords.dat.
//
// Input: one byte n, then n % 16 bytes of a word (read as Windows-1251), then
// the file. Checks, as properties rather than a second copy of the rule:
// - a file is read in one encoding throughout: as UTF-8 after a byte order
//   mark, otherwise either as UTF-8 or as Windows-1251; a file of ASCII
//   alone reads the same either way, and a file that is valid UTF-8 and
//   holds a byte above 0x7F is read as UTF-8;
// - no item holds a line break, and there are never more items than commas
//   and line ends plus one;
// - the items that canHoldItem, written one to a line, read back as
//   themselves in the same order;
// - appending a word that canHoldItem leaves the old bytes in place and the
//   file then reads as the old items followed by the word.
#include "DataFile.h"
#include "FuzzCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstdint>

namespace {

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
    QStringDecoder cp1251File("windows-1251");
    const QString asCp1251 = cp1251File.decode(file);
    const DataFile::Decided decided = DataFile::decideEncoding(file);
    if (decided.badLines > 0) {
        // A damaged UTF-8 file: its bad lines are left out, the rest is
        // read as UTF-8.
        FUZZ_CHECK(decided.encoding == DataFile::Encoding::Utf8);
        const auto lineCount = [](QStringView t) {
            qsizetype n = 0;
            for (qsizetype i = 0; i < t.size(); ++i) {
                if (t[i] == u'\n' || (t[i] == u'\r' && (i + 1 == t.size() || t[i + 1] != u'\n')))
                    ++n;
            }
            return n + (!t.isEmpty() && t.back() != u'\n' && t.back() != u'\r');
        };
        const QString whole = QString::fromUtf8(file);
        FUZZ_CHECK(lineCount(text) + decided.badLines == lineCount(whole), "decoded", text);
        // Every line read is a line of the file as UTF-8.
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]"))))
            FUZZ_CHECK(whole.contains(line), "line", line, "decoded", text);
    } else if (file.startsWith("\xEF\xBB\xBF")) {
        FUZZ_CHECK(text == QString::fromUtf8(file.sliced(3)), "decoded", text);
    } else {
        bool high = false;
        for (const char c : file)
            high = high || static_cast<unsigned char>(c) >= 0x80;
        FUZZ_CHECK(text == QString::fromUtf8(file) || text == asCp1251, "decoded", text);
        if (!high)
            FUZZ_CHECK(text == QString::fromLatin1(file), "decoded", text);
        else if (file.isValidUtf8())
            FUZZ_CHECK(text == QString::fromUtf8(file), "decoded", text);
    }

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
