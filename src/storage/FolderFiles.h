#pragma once

#include "GameFiles.h"

#include <QString>

// The game's files in the folders of the run: `play` holds words.dat and
// mwords.dat, `delivered` their delivered copies (empty when there are
// none), the counts are in the player's cache folder (CountsCache::pathFor).
// It keeps nothing but the paths, so that any thread may call it.
class FolderFiles : public GameFiles
{
public:
    FolderFiles(const QString &play, const QString &delivered, bool readOnly);

    bool readOnly() const override { return m_readOnly; }
    DataFile::ReadResult readWords(const std::function<void(QStringView)> &each,
                                   const DataFile::SizeHint &sized) const override;
    MainWordsRead readMainWords() const override;
    MainWordsRead readDeliveredMainWords() const override;
    DataFile::WriteResult appendWord(const QString &word, DataFile::Encoding &encoding) override;
    DataFile::WriteResult appendMainWord(const QString &word) override;
    OwnWords::ListResult ownWords(List list) const override;
    OwnWords::RemoveResult removeOwnWord(List list, const QString &word) override;
    QString stamp(List list) const override;
    std::optional<std::vector<qint64>> readCounts(const CountsCache::Key &key,
                                                  qsizetype entryCount) const override;
    bool writeCounts(const CountsCache::Key &key, const std::vector<qint64> &counts) override;

    const QString &countsPath() const { return m_countsPath; }
    // The list as a file at `path` holds it: missing, unreadable or read.
    static MainWordsRead readList(const QString &path);

private:
    QString playPath(List list) const;
    QString deliveredPath(List list) const;

    QString m_play;
    QString m_delivered;
    bool m_readOnly = false;
    QString m_countsPath;
};
