#include "MainWordsRead.h"

#include "DataFile.h"

QStringList MainWordsRead::items() const
{
    return DataFile::parseItems(bytes);
}

QStringList MainWordsRead::entries() const
{
    // An empty item (a blank line) is no main word.
    QStringList entries;
    for (const QString &item : DataFile::parseItems(bytes)) {
        if (!item.isEmpty())
            entries.append(item);
    }
    return entries;
}
