#include "OwnWords.h"

#include "FolderLock.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace OwnWords {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// The delivered entries, or why they cannot be read.
bool readDelivered(const QString &deliveredPath, QSet<QString> &entries, QString &error)
{
    const DataFile::ReadResult read = DataFile::readItems(deliveredPath);
    if (!read.ok) {
        error = QStringLiteral("Не найдена поставленная с игрой копия файла %1, и свои слова не "
                               "отличить от поставленных.")
                    .arg(QFileInfo(deliveredPath).fileName());
        return false;
    }
    entries = QSet<QString>(read.items.cbegin(), read.items.cend());
    return true;
}

// One line of the file: its bytes with their line end, and its entries.
struct Line {
    QByteArray bytes;
    QStringList items;
};

// The file cut at its line ends (CR LF, LF or CR, as the reading rule takes
// them), each line read in the encoding of the whole file.
QList<Line> linesOf(const QByteArray &bytes)
{
    const bool utf8 = DataFile::looksLikeUtf8(bytes);
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const QByteArrayView content = QByteArrayView(bytes).sliced(start, end - start);
        if (end < bytes.size())
            end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
        QString text;
        if (utf8) {
            text =
                QString::fromUtf8(content.startsWith(kBom) ? content.sliced(kBom.size()) : content);
        } else {
            QStringDecoder decoder("windows-1251");
            text = decoder.decode(content);
        }
        // Read by the same rule as the whole file: given as UTF-8 with its
        // mark, the text comes back unchanged.
        lines.append(
            {bytes.sliced(start, end - start), DataFile::parseItems(kBom + text.toUtf8())});
        start = end;
    }
    return lines;
}

} // namespace

ListResult list(const QString &path, const QString &deliveredPath)
{
    ListResult result;
    QSet<QString> delivered;
    if (!readDelivered(deliveredPath, delivered, result.error))
        return result;
    const DataFile::ReadResult read = DataFile::readItems(path);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    // Newest last: a word the file holds twice stands at its later place.
    QSet<QString> seen;
    for (auto it = read.items.crbegin(); it != read.items.crend(); ++it) {
        if (it->isEmpty() || delivered.contains(*it) || seen.contains(*it))
            continue;
        seen.insert(*it);
        result.words.append(*it);
    }
    std::reverse(result.words.begin(), result.words.end());
    result.ok = true;
    return result;
}

RemoveResult remove(const QString &path, const QString &deliveredPath, const QString &word,
                    const RewriteOps &ops)
{
    RemoveResult result;
    const QString name = QFileInfo(path).fileName();
    QSet<QString> delivered;
    if (!readDelivered(deliveredPath, delivered, result.error))
        return result;
    if (delivered.contains(word)) {
        result.error =
            QStringLiteral("Слово «%1» поставлено с игрой, его нельзя удалить.").arg(word);
        return result;
    }

    // Read, cut and replace with no other game writing in between.
    const FolderLock lock(QFileInfo(path).absolutePath());
    if (!lock.acquired()) {
        result.error = DataFile::fileErrorText(name, lock.reason());
        return result;
    }
    const DataFile::FileBytes file = DataFile::readFile(path);
    if (file.status != DataFile::FileBytes::Status::Ok) {
        result.error = DataFile::fileErrorText(name, DataFile::reasonText(file.error));
        return result;
    }
    QByteArray kept;
    kept.reserve(file.bytes.size());
    bool first = true;
    for (const Line &line : linesOf(file.bytes)) {
        const bool only = !line.items.isEmpty() &&
                          std::all_of(line.items.cbegin(), line.items.cend(),
                                      [&word](const QString &item) { return item == word; });
        if (only) {
            ++result.removed;
            // The file's mark of UTF-8 stays, so that the rest reads as before.
            if (first && line.bytes.startsWith(kBom))
                kept += kBom;
        } else if (line.items.contains(word)) {
            result.error = QStringLiteral("В файле %1 слово «%2» стоит в одной строке с другими "
                                          "словами; его можно убрать только вручную.")
                               .arg(name, word);
            return result;
        } else {
            kept += line.bytes;
        }
        first = false;
    }
    if (result.removed == 0) {
        result.ok = true;
        return result;
    }
    const DataFile::WriteResult written = FileRewrite::replace(path, kept, ops);
    if (!written.ok) {
        result.removed = 0;
        result.error = written.error;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace OwnWords
