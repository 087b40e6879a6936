/*
 * Implements the game's file interface over two name-to-bytes maps, the game's own files and the
 * delivered ones. Reads copy the bytes out and parse them on demand, so each call reflects the
 * bytes as they stand at that moment. Appends and removals rebuild a file's bytes whole, put them
 * back and raise a shared version number that goes into the stamps. One mutex guards the maps, the
 * marks and the saved counts. It is not recursive: the public methods take it, some private
 * helpers take it themselves and others expect it held, so check which kind a helper is before
 * calling it.
 */
#pragma once

#include "DataFile.h"
#include "DataFiles.h"
#include "GameFiles.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

#include <optional>
#include <utility>

// A game's files in memory, for the core's tests: no folder, no disk. Each
// file is its bytes by name (words.dat, mwords.dat), a delivered copy under
// the same name among the delivered ones; a file may be marked unreadable,
// as one there that cannot be read. Lines are not cut at
// DataFile::kWordListLine, and an append decides its encoding from the
// file's bytes alone; the folder's own behaviour is FolderFiles' and is
// tested on disk. Safe to call from the game's threads at once.
class MemoryFiles : public GameFiles
{
public:
    explicit MemoryFiles(bool readOnly = false)
        : m_readOnly(readOnly)
    {}

    void setBytes(const QString &name, const QByteArray &bytes)
    {
        const QMutexLocker lock(&m_mutex);
        m_files.insert(name, bytes);
    }
    void setDelivered(const QString &name, const QByteArray &bytes)
    {
        const QMutexLocker lock(&m_mutex);
        m_delivered.insert(name, bytes);
    }
    void remove(const QString &name)
    {
        const QMutexLocker lock(&m_mutex);
        m_files.remove(name);
    }
    // The mark belongs to the name, not to the bytes: setBytes() and remove() leave it in place.
    void setUnreadable(const QString &name, bool unreadable)
    {
        const QMutexLocker lock(&m_mutex);
        if (unreadable)
            m_unreadable.insert(name);
        else
            m_unreadable.remove(name);
    }
    // Empty when there is no such file.
    QByteArray bytes(const QString &name) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_files.value(name);
    }
    bool exists(const QString &name) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_files.contains(name);
    }
    // How many times the counts were written.
    int countWrites() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_countWrites;
    }

    bool readOnly() const override { return m_readOnly; }

    DataFile::ReadResult readWords(const std::function<void(QStringView)> &each,
                                   const DataFile::SizeHint &sized) const override
    {
        DataFile::ReadResult result;
        // The bytes are copied out under the lock, which is released before the callbacks run, so
        // `each` and `sized` may call back into this object without deadlock. On failure the error
        // text is already in `result`.
        const std::optional<QByteArray> file = readable(DataFiles::Words, result.error);
        if (!file)
            return result;
        // The hint is the file's size in bytes, not a count of words, and it is given before the
        // first item.
        if (sized)
            sized(file->size());
        const DataFile::Decided decided = DataFile::forEachItem(*file, each);
        result.ok = true;
        result.encoding = decided.encoding;
        result.badLines = decided.badLines;
        return result;
    }
    MainWordsRead readMainWords() const override { return listOf(m_files, DataFiles::MainWords); }
    // With no delivered file set at all, the game's own files stand in for the delivered ones.
    // Once any is set, a delivered main word list that was not set reads as missing.
    MainWordsRead readDeliveredMainWords() const override
    {
        return listOf(m_delivered.isEmpty() ? m_files : m_delivered, DataFiles::MainWords);
    }

    DataFile::WriteResult appendWord(const QString &word, DataFile::Encoding &encoding) override
    {
        return append(List::Words, word, encoding);
    }
    DataFile::WriteResult appendMainWord(const QString &word) override
    {
        // bytes() and append() each take the mutex, so it must not be held here.
        DataFile::Encoding encoding =
            DataFile::decideEncoding(bytes(DataFiles::MainWords)).encoding;
        return append(List::MainWords, word, encoding);
    }

    OwnWords::ListResult ownWords(List list) const override
    {
        const QMutexLocker lock(&m_mutex);
        OwnWords::ListResult result;
        const QString &name = fileName(list);
        const QSet<QString> delivered = itemsIn(m_delivered, name);
        QStringList newestLast;
        QSet<QString> seen;
        const QStringList items = DataFile::parseItems(m_files.value(name));
        // Walked from the end so that the last of several equal words is the one kept; prepending
        // then restores the file's order. Lines А, Б, А give Б, А. A missing file gives an empty
        // list, still ok.
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            if (it->isEmpty() || delivered.contains(*it) || seen.contains(*it))
                continue;
            seen.insert(*it);
            newestLast.prepend(*it);
        }
        result.ok = true;
        result.words = newestLast;
        // Taken under the same lock as the words, so the stamp matches exactly this list.
        result.stamp = stampOf(name);
        return result;
    }
    // Removes each line that parses to exactly this one word, duplicates included, and returns how
    // many went. A word that is not there is a success with 0; a delivered word is refused before
    // anything changes.
    OwnWords::RemoveResult removeOwnWord(List list, const QString &word) override
    {
        if (m_readOnly)
            return {false, 0, readOnlyRefusal(list).error};
        const QMutexLocker lock(&m_mutex);
        const QString &name = fileName(list);
        if (itemsIn(m_delivered, name).contains(word))
            return {false, 0,
                    QStringLiteral("Слово «%1» поставлено с игрой, его нельзя удалить.").arg(word)};
        // What follows the last line end is the last element: empty when the
        // file ends with one.
        const QList<QByteArray> lines = m_files.value(name).split('\n');
        QByteArray kept;
        qsizetype removed = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (DataFile::parseItems(lines.at(i)) == QStringList{word}) {
                ++removed;
                continue;
            }
            // The other lines are copied as raw bytes, their CR included, so nothing is
            // re-encoded. The line end goes back after all but the last element: removing Б from
            // "А\r\nБ\r\n" leaves "А\r\n", with no extra line end added.
            kept += lines.at(i);
            if (i + 1 < lines.size())
                kept += '\n';
        }
        if (removed > 0)
            m_files.insert(name, kept);
        ++m_version;
        return {true, removed, {}};
    }
    QString stamp(List list) const override
    {
        const QMutexLocker lock(&m_mutex);
        return stampOf(fileName(list));
    }

    std::optional<std::vector<qint64>> readCounts(const CountsCache::Key &key,
                                                  qsizetype entryCount) const override
    {
        const QMutexLocker lock(&m_mutex);
        // Counts are handed back only for the same key and the expected number of entries;
        // anything else is a miss, as if none had been saved.
        if (!m_counts || m_counts->first != key ||
            m_counts->second.size() != static_cast<std::size_t>(entryCount))
            return std::nullopt;
        return m_counts->second;
    }
    bool writeCounts(const CountsCache::Key &key, const std::vector<qint64> &counts) override
    {
        const QMutexLocker lock(&m_mutex);
        // There is a single slot, so new counts replace the old ones whatever their key.
        m_counts = std::pair{key, counts};
        ++m_countWrites;
        return true;
    }

private:
    // Mutable because the const reads lock it too.
    mutable QMutex m_mutex;
    bool m_readOnly = false;
    QMap<QString, QByteArray> m_files;
    QMap<QString, QByteArray> m_delivered;
    QSet<QString> m_unreadable;
    std::optional<std::pair<CountsCache::Key, std::vector<qint64>>> m_counts;
    int m_countWrites = 0;
    // Shared by both lists, so a change to one also changes the stamp of the other.
    int m_version = 0;

    static QString missingText(const QString &name)
    {
        return QStringLiteral("Не удалось открыть файл %1: файл не найден").arg(name);
    }
    static QString unreadableText(const QString &name)
    {
        return QStringLiteral("Не удалось открыть файл %1: нет доступа к файлу").arg(name);
    }
    std::optional<QByteArray> readable(const QString &name, QString &error) const
    {
        const QMutexLocker lock(&m_mutex);
        // Absence is tested before the mark, so a marked name without a file is reported as
        // missing.
        if (!m_files.contains(name)) {
            error = missingText(name);
            return std::nullopt;
        }
        if (m_unreadable.contains(name)) {
            error = unreadableText(name);
            return std::nullopt;
        }
        return m_files.value(name);
    }
    MainWordsRead listOf(const QMap<QString, QByteArray> &files, const QString &name) const
    {
        const QMutexLocker lock(&m_mutex);
        MainWordsRead read;
        if (!files.contains(name)) {
            read.status = MainWordsRead::Status::Missing;
            read.error = missingText(name);
        } else if (&files == &m_files && m_unreadable.contains(name)) {
            read.status = MainWordsRead::Status::Failed;
            read.error = unreadableText(name);
        } else {
            read.status = MainWordsRead::Status::Ok;
            read.bytes = files.value(name);
        }
        return read;
    }
    // Takes no lock; the caller must hold the mutex when passing one of the member maps.
    static QSet<QString> itemsIn(const QMap<QString, QByteArray> &files, const QString &name)
    {
        const QStringList items = DataFile::parseItems(files.value(name));
        return {items.cbegin(), items.cend()};
    }
    // Size and version together, such as "12 3" for 12 bytes at version 3; empty for a missing
    // file. The caller must hold the mutex, as locking here again would deadlock.
    QString stampOf(const QString &name) const
    {
        return m_files.contains(name)
                   ? QString::number(m_files.value(name).size()) + u' ' + QString::number(m_version)
                   : QString();
    }
    // Shared by both lists. `encoding` is both read and updated, and a refusal leaves it
    // untouched. A file that does not exist yet starts as empty bytes and is created by the
    // insert.
    DataFile::WriteResult append(List list, const QString &word, DataFile::Encoding &encoding)
    {
        if (m_readOnly)
            return readOnlyRefusal(list);
        const QMutexLocker lock(&m_mutex);
        const QString &name = fileName(list);
        if (m_unreadable.contains(name))
            return {false, DataFile::fileErrorText(name, QStringLiteral("нет доступа к файлу"))};
        QByteArray file = m_files.value(name);
        // A last line left without its end is ended first.
        if (!file.isEmpty() && !file.endsWith('\n'))
            file += "\r\n";
        const bool ascii =
            std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() < 0x80; });
        // ASCII text is also valid Windows-1251, so the lines already there stay readable after
        // the switch, and the caller sees the new encoding. Appending "ДОМ" to an ASCII file adds
        // 3 letter bytes and CR LF, 5 in all; in a UTF-8 file it adds 8.
        if (encoding == DataFile::Encoding::Ascii && !ascii)
            encoding = DataFile::Encoding::Windows1251;
        file += (encoding == DataFile::Encoding::Utf8 ? word.toUtf8() : DataFile::encode(word)) +
                "\r\n";
        m_files.insert(name, file);
        ++m_version;
        return {true, {}};
    }
};
