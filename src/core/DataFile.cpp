#include "DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace DataFile {

namespace {

constexpr char kCodePage[] = "windows-1251";

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

QByteArrayView withoutBom(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    return bytes;
}

// Files copied from other Linux programs often arrive in UTF-8. Cyrillic
// Windows-1251 text is practically never valid UTF-8 with high bytes, so such a
// file is taken for UTF-8 and stays UTF-8 when the game appends to it.
bool looksLikeUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    bool high = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    }
    if (!high)
        return false;
    // Stateful, so that a head cut inside a character is not an error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString ignored = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

QString decode(QByteArrayView bytes)
{
    if (looksLikeUtf8(bytes))
        return QString::fromUtf8(withoutBom(bytes));
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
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
    const QString text = decode(bytes);
    const qsizetype n = text.size();
    QStringList items;
    qsizetype pos = 0;
    bool afterComma = false;
    for (;;) {
        while (pos < n && isBlank(text[pos]))
            ++pos;
        if (pos == n) {
            // "a,b," at the very end still closes an (empty) last item.
            if (afterComma)
                items.append(QString());
            break;
        }
        QString item;
        if (text[pos] == u'"') {
            // A quoted item ends at its closing quote; a quote left open ends
            // at the line end, so one damaged line cannot swallow the file.
            const qsizetype start = ++pos;
            while (pos < n && text[pos] != u'"' && !isLineEnd(text[pos]))
                ++pos;
            item = text.sliced(start, pos - start);
            while (pos < n && text[pos] != u',' && !isLineEnd(text[pos]))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos] != u',' && !isLineEnd(text[pos]))
                ++pos;
            qsizetype end = pos;
            while (end > start && isBlank(text[end - 1]))
                --end;
            item = text.sliced(start, end - start);
        }
        items.append(item);
        if (pos == n)
            break;
        if (text[pos] == u',') {
            ++pos;
            afterComma = true;
        } else {
            if (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n')
                ++pos;
            ++pos;
            afterComma = false;
        }
    }
    return items;
}

QString fileErrorText(const QString &fileName, const QString &detail)
{
    return QStringLiteral("Не удалось записать файл %1: %2").arg(fileName, detail);
}

ReadResult readItems(const QString &path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Не удалось открыть файл %1: %2")
                           .arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Не удалось прочитать файл %1: %2")
                           .arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    result.ok = true;
    result.items = parseItems(bytes);
    return result;
}

WriteResult appendLine(const QString &path, const QString &text)
{
    WriteResult result;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        result.error = fileErrorText(name, file.errorString());
        return result;
    }
    const qint64 oldSize = file.size();
    // Only the head (for the encoding) and the last byte matter.
    const QByteArray head = file.read(qMin<qint64>(oldSize, 1 << 20));
    QByteArray last = head.right(1);
    if (oldSize > head.size() && file.seek(oldSize - 1))
        last = file.read(1);
    const bool utf8 = looksLikeUtf8(head);
    if (!utf8 && !canEncode(text)) {
        result.error = fileErrorText(
            name, QStringLiteral("в тексте есть знаки, которых нет в кодировке Windows-1251"));
        return result;
    }
    QByteArray line;
    if (!last.isEmpty() && last.back() != '\n' && last.back() != '\r')
        line = "\r\n";
    line += utf8 ? text.toUtf8() : encode(text);
    line += "\r\n";
    const bool written = file.seek(oldSize) && file.write(line) == line.size() && file.flush();
    if (!written) {
        result.error = fileErrorText(name, file.errorString());
        // Never leave half a line behind: give the file back its old length.
        file.resize(oldSize);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace DataFile
