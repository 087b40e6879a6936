/*
 * Serves the game's file calls by turning a list name into a path in the play or the delivered
 * folder and handing it to DataFile, OwnWords or CountsCache. The calls that change a word list
 * test the read-only flag first and return a refusal before any path is built. Reading the main
 * list whole goes through readList, which sorts the outcome into read, missing or failed.
 */
#include "FolderFiles.h"

#include "DataFiles.h"

#include <QDir>
#include <QFile>

// The counts path is worked out once from `play`; no method changes a member afterwards, so
// threads can share the object without a lock.
FolderFiles::FolderFiles(const QString &play, const QString &delivered, bool readOnly)
    : m_play(play)
    , m_delivered(delivered)
    , m_readOnly(readOnly)
    , m_countsPath(CountsCache::pathFor(play))
{}

QString FolderFiles::playPath(List list) const
{
    return QDir(m_play).filePath(fileName(list));
}

QString FolderFiles::deliveredPath(List list) const
{
    return QDir(m_delivered).filePath(fileName(list));
}

DataFile::ReadResult FolderFiles::readWords(const std::function<void(QStringView)> &each,
                                            const DataFile::SizeHint &sized) const
{
    return DataFile::readItems(playPath(List::Words), each, DataFile::kWordListLine, sized);
}

MainWordsRead FolderFiles::readList(const QString &path)
{
    DataFile::FileBytes file = DataFile::readFile(path, DataFile::kWordListLine);
    MainWordsRead read;
    switch (file.status) {
    case DataFile::FileBytes::Status::Ok:
        read.status = MainWordsRead::Status::Ok;
        read.bytes = std::move(file.bytes);
        return read;
    case DataFile::FileBytes::Status::Missing:
        read.status = MainWordsRead::Status::Missing;
        break;
    // exists() follows links, so a dangling link that fails to open counts as Missing, not Failed.
    case DataFile::FileBytes::Status::OpenFailed:
    case DataFile::FileBytes::Status::ReadFailed:
        // A list that is there but cannot be read must never be taken for an
        // empty one (and appended to blindly).
        read.status =
            QFile::exists(path) ? MainWordsRead::Status::Failed : MainWordsRead::Status::Missing;
        break;
    }
    // Missing and failed lists both get here, so a missing one carries an error text too: tell
    // them apart by the status.
    read.error = DataFile::readErrorText(path, file);
    return read;
}

MainWordsRead FolderFiles::readMainWords() const
{
    return readList(playPath(List::MainWords));
}

MainWordsRead FolderFiles::readDeliveredMainWords() const
{
    // Played from the installed copies, the play folder holds them.
    return readList(m_delivered.isEmpty() ? playPath(List::MainWords)
                                          : deliveredPath(List::MainWords));
}

DataFile::WriteResult FolderFiles::appendWord(const QString &word, DataFile::Encoding &encoding)
{
    // A refusal leaves `encoding` as the caller set it.
    if (m_readOnly)
        return readOnlyRefusal(List::Words);
    return DataFile::appendLine(playPath(List::Words), word, encoding);
}

DataFile::WriteResult FolderFiles::appendMainWord(const QString &word)
{
    if (m_readOnly)
        return readOnlyRefusal(List::MainWords);
    return DataFile::appendLine(playPath(List::MainWords), word);
}

OwnWords::ListResult FolderFiles::ownWords(List list) const
{
    return OwnWords::list(playPath(list), deliveredPath(list));
}

OwnWords::RemoveResult FolderFiles::removeOwnWord(List list, const QString &word)
{
    // The refusal is made as a WriteResult, so only its text is carried over.
    if (m_readOnly)
        return {false, 0, readOnlyRefusal(list).error};
    return OwnWords::remove(playPath(list), deliveredPath(list), word);
}

QString FolderFiles::stamp(List list) const
{
    return OwnWords::stamp(playPath(list));
}

std::optional<std::vector<qint64>> FolderFiles::readCounts(const CountsCache::Key &key,
                                                           qsizetype entryCount) const
{
    return CountsCache::read(m_countsPath, key, entryCount);
}

// The read-only flag is not asked here: it guards the word lists, while the counts go to their own
// path in the cache folder.
bool FolderFiles::writeCounts(const CountsCache::Key &key, const std::vector<qint64> &counts)
{
    return CountsCache::write(m_countsPath, key, counts);
}
