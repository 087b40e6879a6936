#include "DataFile.h"

#include "FolderLock.h"
#include "PosixFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFile {

namespace {

constexpr char kCodePage[] = "windows-1251";

QByteArrayView withoutBom(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    return bytes;
}

bool isLineEndByte(char c)
{
    return c == '\r' || c == '\n';
}

// One line of a file as UTF-8: whether it holds a byte above 0x7F, whether
// it is valid UTF-8 (a character cut short at its very end, as a damaged
// file may have, allowed), and where the next line starts. One pass over the
// bytes, since a large file is checked at every load; a line that is no
// UTF-8 is left at its first bad byte.
struct LineCheck {
    bool high = false;
    bool utf8 = true;
    qsizetype next = 0;
};

// The first CR or LF at or after `i`, or `size`: eight bytes at a time,
// since a Windows-1251 file is skipped so line after line.
qsizetype lineEndFrom(const unsigned char *p, qsizetype size, qsizetype i)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto hasZero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    for (; i + 8 <= size; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, sizeof x);
        if (hasZero(x ^ (kOnes * '\r')) | hasZero(x ^ (kOnes * '\n')))
            break;
    }
    while (i < size && p[i] != '\r' && p[i] != '\n')
        ++i;
    return i;
}

LineCheck checkLine(QByteArrayView bytes, qsizetype at)
{
    LineCheck line;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    int need = 0;                             // continuation bytes still due
    unsigned char low = 0x80, highest = 0xBF; // the range of the next one
    qsizetype i = at;
    for (; i < size && p[i] != '\r' && p[i] != '\n'; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80 && need == 0)
            continue;
        line.high = true;
        if (need > 0) {
            if (c < low || c > highest) {
                line.utf8 = false;
                break;
            }
            --need;
            low = 0x80;
            highest = 0xBF;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            highest = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            highest = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            line.utf8 = false;
            break;
        }
    }
    i = lineEndFrom(p, size, i);
    if (i < size)
        i += p[i] == '\r' && i + 1 < size && p[i + 1] == '\n' ? 2 : 1;
    line.next = i;
    return line;
}

// The file read in pieces, each line kept up to `longestLine` bytes; a
// longer line is left out whole (its line end stays), so that a damaged or
// hostile file never makes the game hold, decode and parse a line of any
// length.
int readCapped(int fd, qsizetype longestLine, QByteArray &bytes, qsizetype &longLines)
{
    // Room for the whole file at once, as it is now.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(qsizetype(st.st_size));
    char buffer[64 * 1024];
    qsizetype lineStart = 0; // in `bytes`, where the line being read begins
    bool skipping = false;
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        offset += n;
        // buffer[run, i) is kept but not yet appended: a block whose lines
        // all fit goes in with one append, not one a line.
        qsizetype run = 0;
        for (qsizetype i = 0; i < n;) {
            // Up to the next LF at once when even that is short enough: no
            // line in it can be too long, and the line after starts there.
            if (!skipping) {
                const void *lf = std::memchr(buffer + i, '\n', std::size_t(n - i));
                if (lf != nullptr) {
                    const qsizetype end = static_cast<const char *>(lf) - buffer;
                    if (bytes.size() + (i - run) - lineStart + (end - i) <= longestLine) {
                        i = end + 1;
                        lineStart = bytes.size() + (i - run);
                        continue;
                    }
                }
            }
            qsizetype end = i;
            while (end < n && buffer[end] != '\r' && buffer[end] != '\n')
                ++end;
            if (!skipping && bytes.size() + (i - run) - lineStart + (end - i) > longestLine) {
                bytes.append(buffer + run, i - run);
                bytes.truncate(lineStart);
                skipping = true;
                ++longLines;
            }
            if (skipping)
                run = end;
            if (end < n) {
                skipping = false;
                ++end;
                lineStart = bytes.size() + (end - run);
            }
            i = end;
        }
        bytes.append(buffer + run, n - run);
    }
}

// The last bytes of a file of `size` bytes: enough to find its last line
// end, or to tell that its last line is longer than any the game writes.
constexpr qsizetype kTailBytes = 4096;

int readTail(int fd, off_t size, QByteArray &tail)
{
    const auto length = static_cast<qsizetype>(std::min<off_t>(size, kTailBytes));
    tail.resize(length);
    for (qsizetype done = 0; done < length;) {
        const ssize_t n =
            ::pread(fd, tail.data() + done, size_t(length - done), size - length + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0) {
            tail.truncate(done); // shortened meanwhile by a writer without the lock
            break;
        }
        done += n;
    }
    return 0;
}

// True when the file that ends with `tail` (`size` bytes in all) has a last
// line without its line end that holds more than blanks.
bool endsOpenLine(QByteArrayView tail, off_t size)
{
    qsizetype lastLine = tail.size();
    while (lastLine > 0 && !isLineEndByte(tail[lastLine - 1]))
        --lastLine;
    if (lastLine == 0 && off_t(tail.size()) < size)
        return true; // a line longer than the tail
    QByteArrayView open = tail.sliced(lastLine);
    // Reading drops a byte order mark at the start, and QString::fromUtf8
    // one more.
    if (off_t(tail.size()) == size && lastLine == 0)
        open = withoutBom(withoutBom(open));
    return !std::all_of(open.begin(), open.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

// Files copied from other Linux programs often arrive in UTF-8. Cyrillic
// Windows-1251 text is practically never valid UTF-8 with high bytes, so a
// file whose lines with high bytes are mostly valid UTF-8 is UTF-8, and its
// few lines that are not are damage, left out rather than read as other
// letters. Lines are checked one by one so that a character cut at the end
// of a damaged line stays allowed once a later append has ended that line.
Decided decideEncoding(QByteArrayView bytes)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView body = withoutBom(bytes);
    qsizetype good = 0;
    qsizetype bad = 0;
    for (qsizetype at = 0; at < body.size();) {
        const LineCheck line = checkLine(body, at);
        if (line.high)
            ++(line.utf8 ? good : bad);
        at = line.next;
    }
    if (good == 0 && bad == 0)
        return {bom ? Encoding::Utf8 : Encoding::Ascii, 0};
    if (bom || good > bad)
        return {Encoding::Utf8, bad};
    return {Encoding::Windows1251, 0};
}

bool looksLikeUtf8(QByteArrayView bytes)
{
    return decideEncoding(bytes).encoding == Encoding::Utf8;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding != Encoding::Utf8) {
        QStringDecoder decoder(kCodePage);
        return decoder.decode(bytes);
    }
    const QByteArrayView body = withoutBom(bytes);
    if (body.isValidUtf8())
        return QString::fromUtf8(body);
    bool damaged = false; // or only characters cut short at line ends
    for (qsizetype at = 0; at < body.size() && !damaged;) {
        const LineCheck line = checkLine(body, at);
        damaged = !line.utf8;
        at = line.next;
    }
    if (!damaged)
        return QString::fromUtf8(body);
    // Each line with its line end, but those that are no UTF-8, decoded as
    // one text, as a clean file is. A lone CR ends its line as CR LF: a CR
    // and the LF after a line left out must not become one line end.
    QByteArray kept;
    kept.reserve(body.size());
    bool firstLineKept = false;
    for (qsizetype at = 0; at < body.size();) {
        const LineCheck line = checkLine(body, at);
        if (line.utf8) {
            firstLineKept = firstLineKept || at == 0;
            kept += body.sliced(at, line.next - at);
            if (kept.endsWith('\r'))
                kept += '\n';
        }
        at = line.next;
    }
    if (firstLineKept)
        return QString::fromUtf8(kept);
    // A U+FEFF that begins a later line is that line's text, as it is in a
    // clean file; only the file's own start may drop one. Stateless, so that
    // a character cut short at the very end is decoded, not held back.
    QStringDecoder keepingMarks(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                          QStringDecoder::Flag::ConvertInitialBom);
    return keepingMarks.decode(kept);
}

QString decode(QByteArrayView bytes)
{
    return decode(bytes, decideEncoding(bytes).encoding);
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    return encoder.encode(text);
}

bool canEncode(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes) == text;
}

bool canHoldItem(const QString &text)
{
    if (!canEncode(text))
        return false;
    const QStringList items = parseItems(encode(text) + "\r\n");
    return items.size() == 1 && items.first() == text;
}

QStringList parseItems(QByteArrayView bytes)
{
    QStringList items;
    forEachItem(bytes, [&items](QStringView item) { items.append(item.toString()); });
    return items;
}

namespace {

// The items of a text of characters `c` (QChar or byte), each handed to
// `emit` as its range [begin, end).
template <typename Char, typename Emit>
void parseRanges(const Char *c, qsizetype n, const Emit &emit)
{
    const auto blank = [](Char x) { return x == Char(' ') || x == Char('\t'); };
    const auto lineEnd = [](Char x) { return x == Char('\r') || x == Char('\n'); };
    qsizetype pos = 0;
    bool afterComma = false;
    for (;;) {
        while (pos < n && blank(c[pos]))
            ++pos;
        if (pos == n) {
            // "a,b," at the very end still closes an (empty) last item.
            if (afterComma)
                emit(pos, pos);
            break;
        }
        if (c[pos] == Char('"')) {
            // A quoted item ends at its closing quote; a quote left open ends
            // at the line end, so one damaged line cannot swallow the file.
            const qsizetype start = ++pos;
            while (pos < n && c[pos] != Char('"') && !lineEnd(c[pos]))
                ++pos;
            emit(start, pos);
            while (pos < n && c[pos] != Char(',') && !lineEnd(c[pos]))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && c[pos] != Char(',') && !lineEnd(c[pos]))
                ++pos;
            qsizetype end = pos;
            while (end > start && blank(c[end - 1]))
                --end;
            emit(start, end);
        }
        if (pos == n)
            break;
        if (c[pos] == Char(',')) {
            ++pos;
            afterComma = true;
        } else {
            if (c[pos] == Char('\r') && pos + 1 < n && c[pos + 1] == Char('\n'))
                ++pos;
            ++pos;
            afterComma = false;
        }
    }
}

// Windows-1251 as the decoder reads it, one character a byte, for reading
// a file's items straight from its bytes. Not `ok` when the decoder does
// not read so, or gives a byte above 0x7F a character the items are split
// at: the file is then decoded whole.
struct ByteTable {
    bool ok = false;
    std::array<char16_t, 256> chars{};
};

const ByteTable &windows1251()
{
    static const ByteTable table = [] {
        ByteTable t;
        QByteArray bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[b] = static_cast<char>(b);
        QStringDecoder decoder(kCodePage);
        const QString text = decoder.decode(bytes);
        if (text.size() != 256)
            return t;
        t.ok = true;
        for (int b = 0; b < 256; ++b) {
            const char16_t c = text.at(b).unicode();
            t.chars[std::size_t(b)] = c;
            const bool splits =
                c == u' ' || c == u'\t' || c == u',' || c == u'"' || c == u'\r' || c == u'\n';
            if ((b < 0x80 && c != char16_t(b)) || (b >= 0x80 && splits))
                t.ok = false;
        }
        return t;
    }();
    return table;
}

} // namespace

Decided forEachItem(QByteArrayView bytes, const std::function<void(QStringView)> &each)
{
    const Decided decided = decideEncoding(bytes);
    const ByteTable &table = windows1251();
    if (decided.encoding != Encoding::Utf8 && table.ok) {
        // One byte, one character: the items are cut from the bytes and
        // only their own characters decoded, with no text of the whole file.
        const char *const data = bytes.data();
        char16_t buffer[kWordListLine];
        QString longer;
        parseRanges(data, bytes.size(), [&](qsizetype begin, qsizetype end) {
            const qsizetype length = end - begin;
            char16_t *out = buffer;
            if (length > kWordListLine) {
                longer.resize(length);
                out = reinterpret_cast<char16_t *>(longer.data());
            }
            for (qsizetype i = 0; i < length; ++i)
                out[i] = table.chars[static_cast<unsigned char>(data[begin + i])];
            each(QStringView(out, length));
        });
        return decided;
    }
    const QString text = decode(bytes, decided.encoding);
    const QChar *const chars = text.constData();
    parseRanges(chars, text.size(), [&](qsizetype begin, qsizetype end) {
        each(QStringView(chars + begin, end - begin));
    });
    return decided;
}

QString fileErrorText(const QString &fileName, const QString &detail)
{
    return QStringLiteral("Не удалось записать файл %1: %2").arg(fileName, detail);
}

QString reasonText(int error)
{
    struct Reason {
        int error;
        const char16_t *text;
    };
    static constexpr Reason kReasons[] = {
        {ENOSPC, u"на диске нет свободного места"},
        {EDQUOT, u"исчерпана дисковая квота"},
        {EFBIG, u"превышен допустимый размер файла"},
        {EACCES, u"нет прав доступа"},
        {EPERM, u"нет прав доступа"},
        {EROFS, u"диск доступен только для чтения"},
        {EISDIR, u"на месте файла находится папка"},
        {EINVAL, u"это не обычный файл"},
        {ENOENT, u"папка не найдена"},
        {ENOTDIR, u"путь к папке указан неверно"},
        {EIO, u"ошибка ввода-вывода"},
        {ENAMETOOLONG, u"слишком длинный путь к папке"},
        {EMFILE, u"открыто слишком много файлов"},
        {ENFILE, u"открыто слишком много файлов"},
        {EBUSY, u"файл занят"},
        {ETXTBSY, u"файл занят"},
        {ELOOP, u"слишком много символических ссылок"},
    };
    for (const Reason &reason : kReasons) {
        if (reason.error == error)
            return QString::fromUtf16(reason.text);
    }
    return QStringLiteral("ошибка %1 (%2)")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

FileBytes readFile(const QString &path, qsizetype longestLine)
{
    FileBytes result;
    const int fd = PosixFile::open(path, O_RDONLY);
    if (fd < 0) {
        result.error = errno;
        result.status =
            result.error == ENOENT ? FileBytes::Status::Missing : FileBytes::Status::OpenFailed;
        return result;
    }
    result.error = PosixFile::checkRegular(fd);
    if (result.error != 0) {
        result.status = FileBytes::Status::OpenFailed;
    } else if ((result.error = longestLine > 0
                                   ? readCapped(fd, longestLine, result.bytes, result.longLines)
                                   : PosixFile::readAll(fd, result.bytes)) != 0) {
        result.status = FileBytes::Status::ReadFailed;
        result.bytes.clear();
    }
    ::close(fd);
    return result;
}

ReadResult readItems(const QString &path, qsizetype longestLine)
{
    QStringList items;
    ReadResult result = readItems(
        path, [&items](QStringView item) { items.append(item.toString()); }, longestLine);
    result.items = std::move(items);
    return result;
}

ReadResult readItems(const QString &path, const std::function<void(QStringView)> &each,
                     qsizetype longestLine, const SizeHint &sized)
{
    ReadResult result;
    const FileBytes file = readFile(path, longestLine);
    result.ok = file.status == FileBytes::Status::Ok;
    if (result.ok) {
        if (sized)
            sized(file.bytes.size());
        const Decided decided = forEachItem(file.bytes, each);
        result.encoding = decided.encoding;
        result.badLines = decided.badLines;
    } else
        result.error = readErrorText(path, file);
    return result;
}

QString readErrorText(const QString &path, const FileBytes &file)
{
    const QString name = QFileInfo(path).fileName();
    switch (file.status) {
    case FileBytes::Status::Ok:
        break;
    case FileBytes::Status::Missing:
        return QStringLiteral("Не удалось открыть файл %1: файл не найден").arg(name);
    case FileBytes::Status::OpenFailed:
        return QStringLiteral("Не удалось открыть файл %1: %2").arg(name, reasonText(file.error));
    case FileBytes::Status::ReadFailed:
        return QStringLiteral("Не удалось прочитать файл %1: %2").arg(name, reasonText(file.error));
    }
    return QString();
}

LinkTarget followOwnLink(const QString &linkPath)
{
    LinkTarget result;
    const QFileInfo link(linkPath);
    char *real = ::realpath(QFile::encodeName(link.absoluteFilePath()).constData(), nullptr);
    if (real == nullptr) {
        result.why = errno == ENOENT
                         ? QStringLiteral("это символическая ссылка на несуществующий файл")
                         : reasonText(errno);
        return result;
    }
    result.path = QFile::decodeName(real);
    std::free(real);
    const QString folder = QFileInfo(link.absolutePath()).canonicalFilePath();
    struct stat st {};
    if (QFileInfo(result.path).absolutePath() != folder) {
        result.why = QStringLiteral("это символическая ссылка на файл вне папки игры");
    } else if (::stat(QFile::encodeName(result.path).constData(), &st) != 0) {
        result.why = reasonText(errno);
    } else if (st.st_uid != ::geteuid()) {
        result.why = QStringLiteral("это символическая ссылка на чужой файл");
    } else {
        result.ok = true;
    }
    return result;
}

WriteResult appendLine(const QString &path, const QString &text, Encoding &encoding)
{
    WriteResult result;
    const QString name = QFileInfo(path).fileName();
    const FolderLock lock(QFileInfo(path).absolutePath());
    if (!lock.acquired()) {
        result.error = fileErrorText(name, lock.reason());
        return result;
    }
    // O_APPEND: even a writer that takes no lock never has its line
    // written over.
    constexpr int kFlags = O_RDWR | O_APPEND | O_NOFOLLOW;
    QString target = path;
    int fd = PosixFile::open(target, kFlags);
    if (fd < 0 && errno == ELOOP) {
        const LinkTarget link = followOwnLink(path);
        if (!link.ok) {
            result.error = fileErrorText(name, link.why);
            return result;
        }
        target = link.path;
        fd = PosixFile::open(target, kFlags);
    }
    // A file made here and then not written is removed again: the folder
    // is left as it was.
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = PosixFile::open(target, kFlags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        result.error = fileErrorText(name, reasonText(errno));
        return result;
    }
    int error = PosixFile::checkRegular(fd);
    struct stat st {};
    if (error == 0 && ::fstat(fd, &st) != 0)
        error = errno;
    // Only the end of the file: whether its last line is ended.
    QByteArray tail;
    const off_t oldSize = st.st_size;
    if (error == 0)
        error = readTail(fd, oldSize, tail);
    if (error != 0) {
        ::close(fd);
        result.error = fileErrorText(name, reasonText(error));
        return result;
    }
    const bool utf8 = encoding == Encoding::Utf8;
    if (!utf8 && !canEncode(text)) {
        ::close(fd);
        result.error = fileErrorText(
            name, QStringLiteral("в тексте есть знаки, которых нет в кодировке Windows-1251"));
        return result;
    }
    // A last line without its line end is ended first, unless it holds
    // nothing but blanks (after the file's byte order mark, which reading
    // drops): ended, it would read as one more (empty) item, and blanks
    // before the new text are skipped anyway.
    const QByteArray start = endsOpenLine(tail, oldSize) ? "\r\n" : "";
    QByteArray line = start + (utf8 ? text.toUtf8() : encode(text)) + "\r\n";
    Encoding now = encoding;
    if (encoding == Encoding::Ascii) {
        const Encoding lineEncoding = decideEncoding(line).encoding;
        if (lineEncoding == Encoding::Utf8 || lineEncoding == Encoding::Windows1251)
            now = lineEncoding; // Windows-1251 bytes that read as UTF-8 are UTF-8
        if (now == Encoding::Utf8)
            line = start + text.toUtf8() + "\r\n";
    }

    error = PosixFile::writeAll(fd, line);
    if (error == 0)
        error = PosixFile::sync(fd);
    if (error != 0) {
        // Never leave part of a line behind.
        (void)PosixFile::truncate(fd, oldSize);
        ::close(fd);
        if (created)
            ::unlink(QFile::encodeName(target).constData());
        result.error = fileErrorText(name, reasonText(error));
        return result;
    }
    ::close(fd);
    encoding = now;
    result.ok = true;
    return result;
}

WriteResult appendLine(const QString &path, const QString &text)
{
    // Lines too long to be words say nothing of the encoding, and are not
    // held to find out.
    const FileBytes file = readFile(path, kWordListLine);
    Encoding encoding = decideEncoding(file.bytes).encoding;
    return appendLine(path, text, encoding);
}

} // namespace DataFile
