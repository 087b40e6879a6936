#include "DataFolder.h"

#include "DataFile.h"
#include "DataFiles.h"
#include "FileRewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef KRONSLOV_SHARE_FROM_BIN
// The installed share folder as seen from the installed executable.
#define KRONSLOV_SHARE_FROM_BIN "../share/kronslov"
#endif

#ifndef KRONSLOV_SOURCE_DATA_DIR
#define KRONSLOV_SOURCE_DATA_DIR ""
#endif
#ifndef KRONSLOV_BUILD_DIR
#define KRONSLOV_BUILD_DIR ""
#endif

namespace DataFolder {

namespace {

const QString &kDictionary = DataFiles::Words;
const QString kFolderName = QStringLiteral("kronslov");

// Two names for one folder compare equal once both are made canonical; a
// folder that does not exist yet compares by its cleaned absolute path.
QString comparable(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A group that holds the player alone: the private group of the player's
// own name that Debian gives every user.
bool isPrivateGroup(gid_t gid)
{
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd *user = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &user) != 0 || !user)
        return false;
    const QByteArray name = user->pw_name;
    std::vector<char> groupBuffer(16384);
    group gr{};
    group *found = nullptr;
    if (::getgrgid_r(gid, &gr, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found)
        return false;
    if (name != found->gr_name)
        return false;
    for (char **member = found->gr_mem; member && *member; ++member) {
        if (name != *member)
            return false;
    }
    return true;
}

// Makes the folder and any missing folders above it; 0 or the errno.
int makePath(const QString &folder)
{
    struct stat st {};
    if (::stat(native(folder).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder) {
        if (const int error = makePath(parent))
            return error;
    }
    if (::mkdir(native(folder).constData(), 0777) == 0)
        return 0;
    // Another instance may have made it meanwhile: that is as good.
    return errno == EEXIST && ::stat(native(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
               ? 0
               : errno;
}

// Copies `from` to the new file `to`; 0 or the errno. The copy is made
// under a temporary name and takes the name `to` only while it is free, so
// a half-written file never carries a game file's name and a file another
// game made meanwhile is never replaced.
int copyNew(const QString &from, const QString &to)
{
    const DataFile::FileBytes source = DataFile::readFile(from);
    if (source.status != DataFile::FileBytes::Status::Ok)
        return source.error != 0 ? source.error : EIO;
    FileRewrite copy(to);
    if (!copy.prepare(source.bytes.size()) ||
        !copy.commit(source.bytes, FileRewrite::Place::IfAbsent))
        return copy.errorNumber();
    return 0;
}

// The copies of older versions, ".kronslov-XXXXXX", which a start killed
// while seeding left behind: a regular file of the player's that no game
// holds is removed.
void removeOldSeedingTemporaries(const QString &target)
{
    static const QRegularExpression oldTemp(QStringLiteral("^\\.kronslov-[A-Za-z0-9]{6}$"));
    const QDir dir(target);
    const QStringList names =
        dir.entryList({QStringLiteral(".kronslov-*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (oldTemp.match(name).hasMatch())
            FileRewrite::removeIfStale(dir.filePath(name));
    }
}

QString readOnlyNote()
{
    return QStringLiteral("Игра идёт с установленными файлами: новые слова и рекорды в этот раз "
                          "не сохранятся.");
}

QString launchFolderNote()
{
    return QStringLiteral("Игра идёт с этими файлами: новые слова и рекорды в этот раз не "
                          "сохранятся.");
}

} // namespace

const QStringList &deliveredFiles()
{
    // The build's one list, which the install rules follow too.
    static const QStringList files =
        QString::fromUtf8(KRONSLOV_DATA_FILES).split(u',', Qt::SkipEmptyParts);
    return files;
}

bool holdsDictionary(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(kDictionary)).isFile();
}

bool isPlayersOwn(const QString &path)
{
    struct stat st {};
    // stat follows a link, so a link counts by what it leads to.
    if (::stat(native(path).constData(), &st) != 0)
        return false;
    if (st.st_uid != ::geteuid() || (st.st_mode & S_IWOTH))
        return false;
    return !(st.st_mode & S_IWGRP) || isPrivateGroup(st.st_gid);
}

bool isPlayableLaunchFolder(const QString &folder)
{
    return holdsDictionary(folder) && isPlayersOwn(folder) &&
           isPlayersOwn(QDir(folder).filePath(kDictionary));
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    QString cleaned = QDir::cleanPath(home);
    if (cleaned == QStringLiteral("/") || !QFileInfo(cleaned).isDir())
        return QString();
    return cleaned;
}

QString userFolder()
{
    // Built by hand: the application's name is the game's Russian title, and
    // the XDG rules say a relative XDG_DATA_HOME is to be ignored.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir(QDir::cleanPath(dataHome)).filePath(kFolderName);
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share/") + kFolderName;
}

QStringList installedFolders(const QString &applicationDir, const QString &exclude)
{
    QStringList candidates;
    if (!applicationDir.isEmpty())
        candidates << QDir::cleanPath(
            QDir(applicationDir).filePath(QStringLiteral(KRONSLOV_SHARE_FROM_BIN)));
    // A relative entry would depend on the launch folder, which may be
    // anyone's.
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (QDir::isAbsolutePath(dir))
            candidates << QDir::cleanPath(QDir(dir).filePath(kFolderName));
    }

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
    if (targetDir.exists()) {
        removeOldSeedingTemporaries(target);
        for (const QString &name : deliveredFiles())
            FileRewrite::removeStale(targetDir.filePath(name));
    }
    for (const QString &name : deliveredFiles()) {
        const QString to = targetDir.filePath(name);
        struct stat st {};
        if (::lstat(native(to).constData(), &st) == 0)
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
        int error = makePath(target);
        if (error == 0)
            error = copyNew(from, to);
        // Another instance may have made the file meanwhile: that is as good.
        if (error == EEXIST)
            continue;
        if (error != 0) {
            if (result.error.isEmpty())
                result.error = DataFile::reasonText(error);
            result.failed << name;
            continue;
        }
        result.copied << name;
    }
    return result;
}

Choice choose(const QString &working, const QString &user, const QStringList &sources)
{
    if (isPlayableLaunchFolder(working))
        return Choice{working, false, QString()};

    QString why;
    if (user.isEmpty()) {
        why = QStringLiteral("Не найдена домашняя папка: переменная HOME не задана или указывает "
                             "не на папку.");
    } else if (QFileInfo::exists(user) && !isPlayersOwn(user)) {
        why = QStringLiteral("Папка %1 принадлежит другому пользователю или открыта для записи "
                             "другим пользователям.")
                  .arg(QDir::toNativeSeparators(user));
    } else {
        const SeedResult seeded = seed(user, sources);
        // The game writes to the data files: one the player's folder lacks
        // would be made anew there, holding only what is written, and would
        // then be kept for good in place of the delivered one.
        bool dataMissing = false;
        for (const QString &name : seeded.failed)
            dataMissing = dataMissing || name.endsWith(QStringLiteral(".dat"));
        if (!dataMissing && holdsDictionary(user))
            return Choice{user, false, QString()};
        if (dataMissing) {
            why = QStringLiteral("Не удалось подготовить папку %1: %2.")
                      .arg(QDir::toNativeSeparators(user), seeded.error);
        }
    }
    for (const QString &source : sources) {
        if (holdsDictionary(source))
            return Choice{source, true, why.isEmpty() ? QString() : why + u' ' + readOnlyNote()};
    }
    // Nothing installed either: the launch folder's own files, read-only,
    // and the player is told why, as for the installed copies; without a
    // dictionary there the game reports the missing one.
    if (holdsDictionary(working)) {
        const QString foreign =
            QStringLiteral("Файлы игры в папке %1 принадлежат другому пользователю или открыты "
                           "для записи другим пользователям.")
                .arg(QDir::toNativeSeparators(working));
        const QString reasons = why.isEmpty() ? foreign : why + u' ' + foreign;
        return Choice{working, true, reasons + u' ' + launchFolderNote()};
    }
    return Choice{working, true, why};
}

QString deliveredFolder(const QString &applicationDir, const QString &playFolder)
{
    QStringList candidates;
    const QString buildDir = QStringLiteral(KRONSLOV_BUILD_DIR);
    if (!buildDir.isEmpty() && !applicationDir.isEmpty()) {
        const QString app = comparable(applicationDir) + u'/';
        if (app.startsWith(comparable(buildDir) + u'/'))
            candidates << QStringLiteral(KRONSLOV_SOURCE_DATA_DIR);
    }
    candidates << installedFolders(applicationDir);
    const QString play = playFolder.isEmpty() ? QString() : comparable(playFolder);
    for (const QString &folder : std::as_const(candidates)) {
        if (holdsDictionary(folder) && comparable(folder) != play)
            return folder;
    }
    return {};
}

Choice atStart(const QString &applicationDir)
{
    const QString user = userFolder();
    return choose(QDir::currentPath(), user, installedFolders(applicationDir, user));
}

} // namespace DataFolder
