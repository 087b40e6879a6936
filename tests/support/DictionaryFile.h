#pragma once

#include "DataFile.h"
#include "Dictionary.h"

#include <QFileInfo>
#include <QString>

// A dictionary read from, and added to, a words file at a path of the test's
// own, as FolderFiles does for a game.
namespace DictionaryFile {

inline Dictionary::LoadResult load(Dictionary &dictionary, const QString &path)
{
    return dictionary.load(
        [&path](const auto &each, const auto &sized) {
            return DataFile::readItems(path, each, DataFile::kWordListLine, sized);
        },
        QFileInfo(path).fileName());
}

inline DataFile::WriteResult append(Dictionary &dictionary, const QString &path,
                                    const QString &text)
{
    return DataFile::appendLine(path, text, dictionary.fileEncoding());
}

} // namespace DictionaryFile
