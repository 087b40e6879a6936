#include "OwnWords.h"

#include "FolderLock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace OwnWords {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// The delivered entries, or why they cannot be read. Read in both encodings:
// should the player's file have been taken for the other one, a delivered
// word still reads the same in both files and is never taken for the
// player's own.
bool readDelivered(const QString &deliveredPath, QSet<QString> &entries, QString &error)
{
    const DataFile::FileBytes file = DataFile::readFile(deliveredPath);
    if (file.status != DataFile::FileBytes::Status::Ok) {
        error = QStringLiteral("Не найдена поставленная с игрой копия файла %1, и свои слова не "
                               "отличить от поставленных.")
                    .arg(QFileInfo(deliveredPath).fileName());
        return false;
    }
    const auto add = [&entries](QStringView item) { entries.insert(item.toString()); };
    DataFile::forEachItem(file.bytes, add);
    const DataFile::Decided decided = DataFile::decideEncoding(file.bytes);
    const bool utf8 = decided.encoding == DataFile::Encoding::Utf8;
    // The other reading: the bytes as Windows-1251, or as UTF-8 with its mark.
    if (utf8) {
        QStringDecoder asCp1251("windows-1251");
        DataFile::forEachItem(kBom + QString(asCp1251.decode(file.bytes)).toUtf8(), add);
    } else if (QByteArrayView(file.bytes).isValidUtf8()) {
        DataFile::forEachItem(kBom + file.bytes, add);
    }
    return true;
}

QString notCleanText(const QString &name, qsizetype badLines)
{
    return QStringLiteral("В файле %1 есть строки, которые не читаются (%2), и переписать его "
                          "нельзя, не потеряв их; исправьте его вручную.")
        .arg(name)
        .arg(badLines);
}

// The entries of one line, read as the file's encoding reads it.
QStringList itemsOf(QByteArrayView line, DataFile::Encoding encoding)
{
    const QString text = DataFile::decode(line, encoding);
    // Given as UTF-8 with its mark, the text reads back unchanged.
    return DataFile::parseItems(kBom + text.toUtf8());
}

} // namespace

QString stamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return QString::number(info.size()) + u' ' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

ListResult list(const QString &path, const QString &deliveredPath)
{
    ListResult result;
    result.stamp = stamp(path);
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
    const QByteArray &bytes = file.bytes;
    const DataFile::Decided decided = DataFile::decideEncoding(bytes);
    if (decided.badLines > 0) {
        result.error = notCleanText(name, decided.badLines);
        return result;
    }
    // Only a line that holds the word's bytes can hold the word: the file is
    // searched for them and every other line is kept as it is, unread.
    const QByteArray needle =
        decided.encoding == DataFile::Encoding::Utf8 ? word.toUtf8() : DataFile::encode(word);
    QByteArray kept;
    qsizetype copied = 0; // bytes[0, copied) are dealt with
    for (qsizetype at = bytes.indexOf(needle); !needle.isEmpty() && at >= 0;
         at = bytes.indexOf(needle, at)) {
        qsizetype start = at;
        while (start > 0 && bytes[start - 1] != '\r' && bytes[start - 1] != '\n')
            --start;
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next +=
                bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        at = next;
        if (start < copied)
            continue; // a line already dealt with
        QByteArrayView content = QByteArrayView(bytes).sliced(start, end - start);
        const bool first = start == 0 && content.startsWith(kBom);
        if (first)
            content = content.sliced(kBom.size());
        const QStringList items = itemsOf(content, decided.encoding);
        const bool only =
            !items.isEmpty() && std::all_of(items.cbegin(), items.cend(),
                                            [&word](const QString &item) { return item == word; });
        if (only) {
            if (kept.isEmpty())
                kept.reserve(bytes.size());
            kept += QByteArrayView(bytes).sliced(copied, start - copied);
            // The file's mark of UTF-8 stays, so that the rest reads as before.
            if (first)
                kept += kBom;
            copied = next;
            ++result.removed;
        } else if (items.contains(word)) {
            result.error = QStringLiteral("В файле %1 слово «%2» стоит в одной строке с другими "
                                          "словами; его можно убрать только вручную.")
                               .arg(name, word);
            result.removed = 0;
            return result;
        }
    }
    if (result.removed == 0) {
        result.ok = true;
        return result;
    }
    kept += QByteArrayView(bytes).sliced(copied);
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
