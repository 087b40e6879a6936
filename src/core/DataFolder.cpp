#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef KRONSLOV_SHARE_FROM_BIN
// The installed share folder as seen from the installed executable.
#define KRONSLOV_SHARE_FROM_BIN "../share/kronslov"
#endif

namespace DataFolder {

namespace {

const QString kDictionary = QStringLiteral("words.dat");
const QString kFolderName = QStringLiteral("kronslov");

// Two names for one folder compare equal once both are made canonical; a
// folder that does not exist yet compares by its cleaned absolute path.
QString comparable(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Copies `from` to the new file `to`. The copy is written beside `to` under
// a temporary name and then renamed to `to` only if no file of that name has
// appeared meanwhile, so a half-written file never carries a game file's
// name and an existing file is never replaced.
bool copyNew(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile out(QFileInfo(to).absolutePath() + QStringLiteral("/.kronslov-XXXXXX"));
    if (!out.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return false;
    }
    if (!out.flush())
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther);
    // QTemporaryFile::rename does not overwrite: it fails when `to` exists.
    if (!out.rename(to))
        return false;
    // Under its new name the file is no longer temporary.
    out.setAutoRemove(false);
    return true;
}

} // namespace

const QStringList &deliveredFiles()
{
    static const QStringList files{
        kDictionary,
        QStringLiteral("mwords.dat"),
        QStringLiteral("records.dat"),
        QStringLiteral("win.wav"),
        QStringLiteral("lose.wav"),
        QStringLiteral("time.wav"),
        QStringLiteral("rewind.wav"),
        QStringLiteral("illegal.wav"),
        QStringLiteral("newgame.wav"),
        // The word list's licence notice travels with the word list.
        QStringLiteral("LICENSE.words"),
    };
    return files;
}

bool holdsDictionary(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(kDictionary)).isFile();
}

QString userFolder()
{
    // The per-user data location of an application named "kronslov" with no
    // organisation, built here by hand because the application's name is the
    // game's Russian title.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(kFolderName);
}

QStringList installedFolders(const QString &applicationDir, const QString &exclude)
{
    QStringList candidates;
    if (!applicationDir.isEmpty())
        candidates << QDir::cleanPath(
            QDir(applicationDir).filePath(QStringLiteral(KRONSLOV_SHARE_FROM_BIN)));
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir::cleanPath(QDir(dir).filePath(kFolderName));

    QStringList folders;
    QStringList seen;
    if (!exclude.isEmpty())
        seen << comparable(exclude);
    for (const QString &folder : std::as_const(candidates)) {
        const QString key = comparable(folder);
        if (seen.contains(key))
            continue;
        seen << key;
        folders << folder;
    }
    return folders;
}

SeedResult seed(const QString &target, const QStringList &sources)
{
    SeedResult result;
    if (target.isEmpty())
        return result;
    const QDir targetDir(target);
    for (const QString &name : deliveredFiles()) {
        const QString to = targetDir.filePath(name);
        if (QFileInfo::exists(to))
            continue;
        QString from;
        for (const QString &source : sources) {
            const QString candidate = QDir(source).filePath(name);
            if (QFileInfo(candidate).isFile()) {
                from = candidate;
                break;
            }
        }
        if (from.isEmpty())
            continue;
        if (!QDir().mkpath(target) || !copyNew(from, to)) {
            // Another instance may have made the file meanwhile: that is as good.
            if (!QFileInfo::exists(to))
                result.failed << name;
            continue;
        }
        result.copied << name;
    }
    return result;
}

QString choose(const QString &working, const QString &user, const QStringList &sources)
{
    if (holdsDictionary(working) || user.isEmpty())
        return working;
    seed(user, sources);
    return holdsDictionary(user) ? user : working;
}

QString enter(const QString &applicationDir)
{
    const QString working = QDir::currentPath();
    const QString user = userFolder();
    const QString folder = choose(working, user, installedFolders(applicationDir, user));
    if (folder != working && !QDir::setCurrent(folder))
        return working;
    return folder;
}

} // namespace DataFolder
