/*
 * Answers a refused write without touching a file: the result is marked failed, and its text is
 * built from the list's file name and one fixed reason.
 */
#include "GameFiles.h"

#include "DataFiles.h"

DataFile::WriteResult GameFiles::readOnlyRefusal(List list)
{
    DataFile::WriteResult refused;
    refused.ok = false;
    refused.error = DataFile::fileErrorText(fileName(list), readOnlyReason());
    return refused;
}

QString GameFiles::readOnlyReason()
{
    return QStringLiteral(
        "игра открыла установленные файлы только для чтения, изменения не сохраняются");
}

const QString &GameFiles::fileName(List list)
{
    return list == List::Words ? DataFiles::Words : DataFiles::MainWords;
}
