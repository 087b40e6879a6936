#include "DataFile.h"
#include "DataFolder.h"
#include "FixtureFiles.h"
#include "FolderLock.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The content a fixture gives file `name` of folder `tag`, so that a copy
// shows where it came from.
QByteArray content(const QString &tag, const QString &name)
{
    return (tag + QLatin1Char('/') + name + QStringLiteral("\r\n")).toUtf8();
}

// Writes the named files into `folder`, each with its tagged content.
void fill(const QString &folder, const QString &tag, const QStringList &names)
{
    for (const QString &name : names)
        writeAll(QDir(folder).filePath(name), content(tag, name));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Sets environment variables for one scope; a null value unsets.
class Environment
{
public:
    void set(const char *name, const QByteArray &value)
    {
        if (!m_old.contains(name))
            m_old.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment()
    {
        for (auto it = m_old.cbegin(); it != m_old.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    QMap<QByteArray, QByteArray> m_old;
};

bool chownTo(const QString &path, uid_t uid, gid_t gid)
{
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}
bool chmodTo(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

enum class Stranger {
    None,           // folder and words.dat the player's own
    FolderForAll,   // anyone may write the folder
    FileForAll,     // anyone may write words.dat
    FolderForGroup, // a group of others may write the folder (root only)
    FolderOfOthers, // the folder belongs to another user (root only)
    FileOfOthers,   // words.dat belongs to another user (root only)
    LinkToOwn,      // words.dat links to a file of the player's elsewhere
    LinkToOthers,   // words.dat links to another user's file (root only)
};

} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The delivered set is what the install rules and the game rely on.
        const QStringList &files = DataFolder::deliveredFiles();
        QCOMPARE(files.first(), QStringLiteral("words.dat"));
        for (const char *name : {"mwords.dat", "records.dat", "win.wav", "lose.wav", "time.wav",
                                 "rewind.wav", "illegal.wav", "newgame.wav"})
            QVERIFY2(files.contains(QLatin1String(name)), name);
    }

    // The folder chosen and what ends up in the player's folder, for the
    // states a start can find. Folders: "work" the working folder, "user"
    // the player's folder, "a" and "b" the installed copies, best first.
    void choose_data()
    {
        QTest::addColumn<QStringList>("work");     // files in the working folder
        QTest::addColumn<QStringList>("user");     // files already in the player's folder
        QTest::addColumn<QStringList>("a");        // files in the first installed copy
        QTest::addColumn<QStringList>("b");        // files in the second installed copy
        QTest::addColumn<QString>("chosen");       // "work" or "user"
        QTest::addColumn<QStringList>("fromUser"); // user's files keeping their content
        QTest::addColumn<QStringList>("fromA");    // user's files copied from a
        QTest::addColumn<QStringList>("fromB");    // user's files copied from b

        const QStringList all = DataFolder::deliveredFiles();
        const QStringList none;
        QStringList allButMwords = all;
        allButMwords.removeAll(QStringLiteral("mwords.dat"));

        QTest::newRow("working folder with the dictionary is played in, nothing copied")
            << QStringList{"words.dat"} << none << all << none << "work" << none << none << none;
        QTest::newRow("first start: every delivered file copied")
            << none << none << all << none << "user" << none << all << none;
        QTest::newRow("later start: the player's files are kept, missing ones added")
            << none << QStringList{"words.dat", "records.dat"} << all << none << "user"
            << QStringList{"words.dat", "records.dat"}
            << QStringList{"mwords.dat", "win.wav",     "lose.wav",    "time.wav",
                           "rewind.wav", "illegal.wav", "newgame.wav", "LICENSE.words"}
            << none;
        QTest::newRow("the better copy wins, the other fills its gaps")
            << none << none << allButMwords << all << "user" << none << allButMwords
            << QStringList{"mwords.dat"};
        QTest::newRow("only the dictionary installed: enough to play")
            << none << none << QStringList{"words.dat"} << none << "user" << none
            << QStringList{"words.dat"} << none;
        QTest::newRow("nothing installed: the working folder reports the missing dictionary")
            << none << none << none << none << "work" << none << none << none;
        QTest::newRow("installed copy without the dictionary: not played in")
            << none << none << QStringList{"records.dat", "win.wav"} << none << "work" << none
            << QStringList{"records.dat", "win.wav"} << none;
        QTest::newRow("player's folder already complete, nothing installed any more")
            << none << all << none << none << "user" << all << none << none;
    }

    void choose()
    {
        QFETCH(QStringList, work);
        QFETCH(QStringList, user);
        QFETCH(QStringList, a);
        QFETCH(QStringList, b);
        QFETCH(QString, chosen);
        QFETCH(QStringList, fromUser);
        QFETCH(QStringList, fromA);
        QFETCH(QStringList, fromB);

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString workDir = tmp.filePath("work");
        const QString userDir = tmp.filePath("home/.local/share/kronslov");
        const QString aDir = tmp.filePath("a");
        const QString bDir = tmp.filePath("b");
        QVERIFY(QDir().mkpath(workDir));
        fill(workDir, "work", work);
        if (!user.isEmpty())
            fill(userDir, "user", user);
        fill(aDir, "a", a);
        fill(bDir, "b", b);

        const DataFolder::Choice result = DataFolder::choose(workDir, userDir, {aDir, bDir});
        QCOMPARE(result.folder, chosen == "work" ? workDir : userDir);
        // Without a dictionary anywhere, nothing may be written where the
        // game was started.
        QCOMPARE(result.readOnly, chosen == "work" && work.isEmpty());
        QCOMPARE(result.message, QString());

        QCOMPARE(filesIn(userDir), sorted(fromUser + fromA + fromB));
        for (const QString &name : fromUser)
            QCOMPARE(readAll(QDir(userDir).filePath(name)), content("user", name));
        for (const QString &name : fromA)
            QCOMPARE(readAll(QDir(userDir).filePath(name)), content("a", name));
        for (const QString &name : fromB)
            QCOMPARE(readAll(QDir(userDir).filePath(name)), content("b", name));
        // The installed copies and the working folder are only read.
        QCOMPARE(filesIn(workDir), sorted(work));
        QCOMPARE(filesIn(aDir), sorted(a));
        QCOMPARE(filesIn(bDir), sorted(b));
    }

    // The launch folder is played in only when it and its words.dat are the
    // player's own; otherwise the player's folder, and the launch folder is
    // only read.
    void launchFolderOwnership_data()
    {
        QTest::addColumn<int>("stranger");
        QTest::addColumn<bool>("playable");
        QTest::newRow("the player's own") << int(Stranger::None) << true;
        QTest::newRow("folder writable by anyone") << int(Stranger::FolderForAll) << false;
        QTest::newRow("words.dat writable by anyone") << int(Stranger::FileForAll) << false;
        QTest::newRow("folder writable by another group") << int(Stranger::FolderForGroup) << false;
        QTest::newRow("folder of another user") << int(Stranger::FolderOfOthers) << false;
        QTest::newRow("words.dat of another user") << int(Stranger::FileOfOthers) << false;
        QTest::newRow("words.dat a link to the player's file") << int(Stranger::LinkToOwn) << true;
        QTest::newRow("words.dat a link to another user's file")
            << int(Stranger::LinkToOthers) << false;
    }

    void launchFolderOwnership()
    {
        QFETCH(int, stranger);
        QFETCH(bool, playable);
        const auto what = Stranger(stranger);
        const bool root = ::geteuid() == 0;
        if (!root && (what == Stranger::FolderForGroup || what == Stranger::FolderOfOthers ||
                      what == Stranger::FileOfOthers || what == Stranger::LinkToOthers))
            QSKIP("only root can give a file to another user");
        QTemporaryDir tmp;
        const QString launch = tmp.filePath("launch");
        const QString words = launch + "/words.dat";
        const QString elsewhere = tmp.filePath("elsewhere/words.dat");
        QVERIFY(QDir().mkpath(launch));
        QVERIFY(chmodTo(launch, 0755));
        if (what == Stranger::LinkToOwn || what == Stranger::LinkToOthers) {
            fill(tmp.filePath("elsewhere"), "launch", {"words.dat"});
            QVERIFY(QFile::link(elsewhere, words));
        } else {
            fill(launch, "launch", {"words.dat"});
        }
        switch (what) {
        case Stranger::None:
        case Stranger::LinkToOwn:
            break;
        case Stranger::FolderForAll:
            QVERIFY(chmodTo(launch, 0777));
            break;
        case Stranger::FileForAll:
            QVERIFY(chmodTo(words, 0666));
            break;
        case Stranger::FolderForGroup:
            QVERIFY(chownTo(launch, 0, Unprivileged::kNogroup) && chmodTo(launch, 0775));
            break;
        case Stranger::FolderOfOthers:
            QVERIFY(chownTo(launch, Unprivileged::kNobody, Unprivileged::kNogroup));
            break;
        case Stranger::FileOfOthers:
            QVERIFY(chownTo(words, Unprivileged::kNobody, Unprivileged::kNogroup));
            break;
        case Stranger::LinkToOthers:
            QVERIFY(chownTo(elsewhere, Unprivileged::kNobody, Unprivileged::kNogroup));
            break;
        }
        QCOMPARE(DataFolder::isPlayableLaunchFolder(launch), playable);

        const QString userDir = tmp.filePath("home/.local/share/kronslov");
        fill(tmp.filePath("installed"), "a", DataFolder::deliveredFiles());
        const QStringList before = filesIn(launch);
        const DataFolder::Choice choice =
            DataFolder::choose(launch, userDir, {tmp.filePath("installed")});
        QCOMPARE(choice.folder, playable ? launch : userDir);
        QVERIFY(!choice.readOnly);
        QCOMPARE(filesIn(launch), before);
        QCOMPARE(readAll(words), content("launch", "words.dat"));
    }

    // The player's folder by the XDG rules: XDG_DATA_HOME when absolute, a
    // relative one ignored; ~/.local/share otherwise; none without a home.
    void userFolderByTheXdgRules_data()
    {
        QTest::addColumn<QByteArray>("home"); // "<tmp>" stands for a real folder
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("expected"); // relative to <tmp>; "-" for none
        const QByteArray none;
        QTest::newRow("absolute XDG_DATA_HOME")
            << QByteArray("<tmp>") << QByteArray("<tmp>/data") << "data/kronslov";
        QTest::newRow("relative XDG_DATA_HOME ignored")
            << QByteArray("<tmp>") << QByteArray("share") << ".local/share/kronslov";
        QTest::newRow("empty XDG_DATA_HOME")
            << QByteArray("<tmp>") << QByteArray("") << ".local/share/kronslov";
        QTest::newRow("no XDG_DATA_HOME") << QByteArray("<tmp>") << none << ".local/share/kronslov";
        QTest::newRow("no HOME") << none << none << "-";
        QTest::newRow("no HOME, relative XDG_DATA_HOME") << none << QByteArray("share") << "-";
        QTest::newRow("no HOME, absolute XDG_DATA_HOME")
            << none << QByteArray("<tmp>/data") << "data/kronslov";
        QTest::newRow("HOME the root folder") << QByteArray("/") << none << "-";
        QTest::newRow("HOME relative") << QByteArray("home") << none << "-";
        QTest::newRow("HOME missing") << QByteArray("<tmp>/gone") << none << "-";
    }

    void userFolderByTheXdgRules()
    {
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        const QByteArray root = QFile::encodeName(tmp.path());
        Environment env;
        env.set("HOME", home.isNull() ? home : QByteArray(home).replace("<tmp>", root));
        env.set("XDG_DATA_HOME",
                dataHome.isNull() ? dataHome : QByteArray(dataHome).replace("<tmp>", root));
        QCOMPARE(DataFolder::userFolder(), expected == "-" ? QString() : tmp.filePath(expected));
    }

    // Without a usable home the game says so and plays the installed copies
    // read-only; without those either, the launch folder read-only.
    void noHomePlaysReadOnly()
    {
        QTemporaryDir tmp;
        const QString launch = tmp.filePath("launch");
        QVERIFY(QDir().mkpath(launch));
        fill(tmp.filePath("installed"), "a", DataFolder::deliveredFiles());
        DataFolder::Choice choice =
            DataFolder::choose(launch, QString(), {tmp.filePath("installed")});
        QCOMPARE(choice.folder, tmp.filePath("installed"));
        QVERIFY(choice.readOnly);
        QCOMPARE(choice.message,
                 QStringLiteral("Не найдена домашняя папка: переменная HOME не задана или "
                                "указывает не на папку. Игра идёт с установленными файлами: новые "
                                "слова и рекорды в этот раз не сохранятся."));
        choice = DataFolder::choose(launch, QString(), {tmp.filePath("nothing")});
        QCOMPARE(choice.folder, launch);
        QVERIFY(choice.readOnly);
        QCOMPARE(filesIn(launch), QStringList());
    }

    // Started in a folder of someone else's with no installed copies (a
    // program of a build tree, say), the game plays that folder read-only
    // and says why, as it does for the installed copies.
    void strangersLaunchFolderSaysWhyItIsReadOnly()
    {
        QTemporaryDir tmp;
        const QString launch = tmp.filePath("launch");
        fill(launch, "launch", {"words.dat", "mwords.dat"});
        QVERIFY(chmodTo(launch, 0777));
        for (const QString &user : {QString(), tmp.filePath("home/.local/share/kronslov")}) {
            const DataFolder::Choice choice =
                DataFolder::choose(launch, user, {tmp.filePath("nothing")});
            QCOMPARE(choice.folder, launch);
            QVERIFY(choice.readOnly);
            QVERIFY2(choice.message.contains(QStringLiteral("Файлы игры в папке %1 принадлежат "
                                                            "другому пользователю")
                                                 .arg(launch)),
                     qPrintable(choice.message));
            QVERIFY2(choice.message.endsWith(QStringLiteral("не сохранятся.")),
                     qPrintable(choice.message));
        }
        QCOMPARE(filesIn(launch), (QStringList{"mwords.dat", "words.dat"}));
    }

    // What a start killed while seeding left behind, under the names of
    // older versions (.kronslov-XXXXXX) or of a rewrite (words1.dat.<pid>.<tag>),
    // is removed at the next start; a file some game holds, a link, and
    // names of other patterns stay.
    void staleSeedingTemporariesAreRemoved()
    {
        QTemporaryDir tmp;
        const QString userDir = tmp.filePath("share/kronslov");
        fill(tmp.filePath("installed"), "a", DataFolder::deliveredFiles());
        fill(userDir, "user", DataFolder::deliveredFiles());
        const QDir dir(userDir);
        const QStringList stale{".kronslov-Ab12Cd", ".kronslov-zzzzzz", "words1.dat.4242.beef",
                                "records1.dat.17.a"};
        const QStringList kept{".kronslov-toolong", ".kronslov-held00", ".kronslov-link00",
                               "notes.txt"};
        for (const QString &name :
             stale + QStringList{".kronslov-toolong", ".kronslov-held00", "notes.txt"})
            writeAll(dir.filePath(name), "half a copy");
        QVERIFY(QFile::link(dir.filePath("words.dat"), dir.filePath(".kronslov-link00")));
        // Held by another running game: flock on a descriptor of its own.
        const int held = ::open(QFile::encodeName(dir.filePath(".kronslov-held00")).constData(),
                                O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        const QStringList before = filesIn(userDir);

        const DataFolder::Choice choice =
            DataFolder::choose(tmp.filePath("launch"), userDir, {tmp.filePath("installed")});
        ::close(held);
        QCOMPARE(choice.folder, userDir);
        QStringList expected = before;
        for (const QString &name : stale)
            expected.removeAll(name);
        QCOMPARE(QDir(userDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot,
                                         QDir::Name),
                 expected);
        QCOMPARE(readAll(dir.filePath("words.dat")), content("user", "words.dat"));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo(dir.filePath(name)).exists() ||
                         QFileInfo(dir.filePath(name)).isSymLink(),
                     qPrintable(name));
    }

    // A player's folder that someone else owns or may write is not played
    // in, nor seeded: the installed copies are played read-only.
    void strangersUserFolderPlaysReadOnly()
    {
        QTemporaryDir tmp;
        const QString launch = tmp.filePath("launch");
        const QString userDir = tmp.filePath("share/kronslov");
        QVERIFY(QDir().mkpath(launch) && QDir().mkpath(userDir));
        if (::geteuid() == 0)
            QVERIFY(chownTo(userDir, Unprivileged::kNobody, Unprivileged::kNogroup));
        else
            QVERIFY(chmodTo(userDir, 0777));
        fill(tmp.filePath("installed"), "a", DataFolder::deliveredFiles());
        const DataFolder::Choice choice =
            DataFolder::choose(launch, userDir, {tmp.filePath("installed")});
        QCOMPARE(choice.folder, tmp.filePath("installed"));
        QVERIFY(choice.readOnly);
        QVERIFY2(choice.message.startsWith(QStringLiteral("Папка %1 принадлежит другому "
                                                          "пользователю")
                                               .arg(userDir)),
                 qPrintable(choice.message));
        QCOMPARE(filesIn(userDir), QStringList());
        QCOMPARE(filesIn(launch), QStringList());
    }

    // A first start that cannot fill the player's folder (a read-only home,
    // a full disk) says why and plays the installed copies read-only: the
    // word the player then adds is refused, and nothing appears in the
    // launch folder. The next start, with room again, seeds the folder.
    void failedFirstStart_data()
    {
        QTest::addColumn<bool>("readOnlyHome"); // otherwise: no room for the files
        QTest::addColumn<QString>("why");
        QTest::newRow("read-only home") << true << QStringLiteral("нет прав доступа");
        QTest::newRow("full disk") << false << QStringLiteral("превышен допустимый размер файла");
    }

    void failedFirstStart()
    {
        QFETCH(bool, readOnlyHome);
        QFETCH(QString, why);
        QTemporaryDir tmp;
        QVERIFY(chmodTo(tmp.path(), 0755));
        const QString installed = tmp.filePath("prefix/share/kronslov");
        fill(installed, "installed", DataFolder::deliveredFiles());
        QVERIFY(QDir().mkpath(tmp.filePath("prefix/bin")));
        const QString home = tmp.filePath("home");
        const QString launch = tmp.filePath("launch");
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(launch));
        // The launch folder could take files: it is the choice that keeps it empty.
        QVERIFY(chownTo(launch, Unprivileged::bodyUser(), Unprivileged::bodyGroup()));
        QVERIFY(chownTo(home, Unprivileged::bodyUser(), Unprivileged::bodyGroup()));
        QVERIFY(chmodTo(home, readOnlyHome ? 0555 : 0755));
        Environment env;
        env.set("HOME", QFile::encodeName(home));
        env.set("XDG_DATA_HOME", QByteArray());
        env.set("XDG_DATA_DIRS", QFile::encodeName(tmp.filePath("no-system-data")));
        const QString user = home + "/.local/share/kronslov";
        const QString startDir = QDir::currentPath();

        const auto start = [&](bool full) {
            return [&, full]() -> QStringList {
                QDir::setCurrent(launch);
                rlimit was{};
                ::getrlimit(RLIMIT_FSIZE, &was);
                const auto handler = std::signal(SIGXFSZ, SIG_IGN);
                if (full) {
                    rlimit small = was;
                    small.rlim_cur = 8; // less than any delivered file
                    ::setrlimit(RLIMIT_FSIZE, &small);
                }
                const DataFolder::Choice choice = DataFolder::atStart(tmp.filePath("prefix/bin"));
                ::setrlimit(RLIMIT_FSIZE, &was);
                std::signal(SIGXFSZ, handler);
                // A read-only run's game writes nothing (tst_read_only_run);
                // a playable one adds to the folder chosen.
                const DataFile::WriteResult added =
                    choice.readOnly
                        ? DataFile::WriteResult{}
                        : DataFile::appendLine(QDir(choice.folder).filePath("words.dat"),
                                               QStringLiteral("кот"));
                QDir::setCurrent(startDir);
                return {choice.folder, QString::number(int(choice.readOnly)), choice.message,
                        QString::number(int(added.ok)), added.error};
            };
        };
        QStringList first;
        RUN_UNPRIVILEGED(first, start(!readOnlyHome));
        QCOMPARE(first.size(), 5);
        QCOMPARE(first[0], installed);
        QCOMPARE(first[1], QStringLiteral("1"));
        QCOMPARE(first[2], QStringLiteral("Не удалось подготовить папку %1: %2. Игра идёт с "
                                          "установленными файлами: новые слова и рекорды в этот "
                                          "раз не сохранятся.")
                               .arg(user, why));
        QCOMPARE(first[3], QStringLiteral("0"));
        QCOMPARE(QDir(launch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(filesIn(installed), sorted(DataFolder::deliveredFiles()));
        QCOMPARE(readAll(installed + "/words.dat"), content("installed", "words.dat"));
        QCOMPARE(filesIn(user), QStringList());

        // Room again: the next start fills the player's folder and plays there.
        QVERIFY(chmodTo(home, 0755));
        QStringList next;
        RUN_UNPRIVILEGED(next, start(false));
        QCOMPARE(next.size(), 5);
        QCOMPARE(next[0], user);
        QCOMPARE(next[1], QStringLiteral("0"));
        QCOMPARE(next[2], QString());
        QCOMPARE(next[3], QStringLiteral("1"));
        QCOMPARE(filesIn(user),
                 sorted(DataFolder::deliveredFiles() + QStringList{FolderLock::fileName()}));
        QCOMPARE(readAll(user + "/words.dat"),
                 content("installed", "words.dat") + DataFile::encode(QStringLiteral("кот\r\n")));
        QCOMPARE(QDir(launch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A first start with nothing to copy leaves no empty folder behind.
    void nothingToCopyCreatesNoFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString userDir = tmp.filePath("share/kronslov");
        const auto result = DataFolder::seed(userDir, {tmp.filePath("nowhere")});
        QVERIFY(result.copied.isEmpty());
        QVERIFY(result.failed.isEmpty());
        QVERIFY(!QFileInfo::exists(tmp.filePath("share")));
    }

    // The player's folder cannot be made: the game plays the installed
    // copies read-only and says why; the working folder gets nothing.
    void folderThatCannotBeMade()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString work = tmp.filePath("work");
        QVERIFY(QDir().mkpath(work));
        fill(tmp.filePath("installed"), "a", DataFolder::deliveredFiles());
        // A plain file stands where the player's folder should go.
        writeAll(tmp.filePath("share"), "in the way");
        const QString userDir = tmp.filePath("share/kronslov");

        const auto seeded = DataFolder::seed(userDir, {tmp.filePath("installed")});
        QVERIFY(seeded.copied.isEmpty());
        QCOMPARE(seeded.failed, DataFolder::deliveredFiles());
        const DataFolder::Choice choice =
            DataFolder::choose(work, userDir, {tmp.filePath("installed")});
        QCOMPARE(choice.folder, tmp.filePath("installed"));
        QVERIFY(choice.readOnly);
        QCOMPARE(choice.message,
                 QStringLiteral("Не удалось подготовить папку %1: путь к папке указан неверно. "
                                "Игра идёт с установленными файлами: новые слова и рекорды в "
                                "этот раз не сохранятся.")
                     .arg(userDir));
        QCOMPARE(readAll(tmp.filePath("share")), QByteArray("in the way"));
        QCOMPARE(filesIn(work), QStringList());
    }

    // An entry of a delivered name that is not a file is neither copied nor
    // replaced, and a folder named words.dat is no dictionary.
    void entriesThatAreNotFiles()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString work = tmp.filePath("work");
        const QString userDir = tmp.filePath("user");
        QVERIFY(QDir().mkpath(work + "/words.dat"));
        QVERIFY(QDir().mkpath(tmp.filePath("a/mwords.dat")));
        fill(tmp.filePath("a"), "a", {"words.dat"});
        fill(tmp.filePath("b"), "b", {"mwords.dat"});
        QVERIFY(QDir().mkpath(userDir + "/records.dat"));

        QVERIFY(!DataFolder::holdsDictionary(work));
        QCOMPARE(DataFolder::choose(work, userDir, {tmp.filePath("a"), tmp.filePath("b")}).folder,
                 userDir);
        QCOMPARE(readAll(userDir + "/words.dat"), content("a", "words.dat"));
        QCOMPARE(readAll(userDir + "/mwords.dat"), content("b", "mwords.dat"));
        QVERIFY(QFileInfo(userDir + "/records.dat").isDir());
    }

    // No temporary file is left beside the copies, and the copies can be
    // appended to by the player's game.
    void copiesAreCleanAndWritable()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // Larger than one copy buffer, with every byte value.
        QByteArray big;
        for (int i = 0; i < 300000; ++i)
            big.append(char(i * 7 % 256));
        writeAll(tmp.filePath("a/words.dat"), big);
        const QString userDir = tmp.filePath("user");
        const auto seeded = DataFolder::seed(userDir, {tmp.filePath("a")});
        QCOMPARE(seeded.copied, QStringList{"words.dat"});
        QCOMPARE(filesIn(userDir), QStringList{"words.dat"});
        QCOMPARE(readAll(userDir + "/words.dat"), big);
        const QFile::Permissions p = QFileInfo(userDir + "/words.dat").permissions();
        QVERIFY(p & QFileDevice::ReadOwner);
        QVERIFY(p & QFileDevice::WriteOwner);
    }

    // The installed copies are looked for beside the executable first, then
    // in the system data folders; the player's own folder is never a source.
    void installedFolders()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        const QString home = tmp.filePath("home-share");
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_DIRS",
                (tmp.filePath("sys1") + ':' + tmp.filePath("prefix/share")).toLocal8Bit());

        const QString user = DataFolder::userFolder();
        QCOMPARE(user, home + "/kronslov");
        const QStringList folders = DataFolder::installedFolders(tmp.filePath("prefix/bin"), user);
        // The second system folder is the executable's own share folder and
        // is given once, in the first place.
        QCOMPARE(folders, (QStringList{tmp.filePath("prefix/share/kronslov"),
                                       tmp.filePath("sys1/kronslov")}));

        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("XDG_DATA_DIRS", oldDirs);
        if (oldHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        if (oldDirs.isNull())
            qunsetenv("XDG_DATA_DIRS");
    }

    // The start-up step run as the program runs it: from a folder without a
    // dictionary it seeds the player's folder from the prefix the executable
    // is in, and moves there; a second start keeps the player's changes.
    void enter()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString startDir = QDir::currentPath();
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", tmp.filePath("home-share").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", tmp.filePath("no-system-share").toLocal8Bit());
        fill(tmp.filePath("prefix/share/kronslov"), "installed", DataFolder::deliveredFiles());
        QVERIFY(QDir().mkpath(tmp.filePath("prefix/bin")));
        QVERIFY(QDir().mkpath(tmp.filePath("desktop")));
        QVERIFY(QDir().mkpath(tmp.filePath("home-share")));
        const QString user =
            QFileInfo(tmp.filePath("home-share")).canonicalFilePath() + "/kronslov";

        QVERIFY(QDir::setCurrent(tmp.filePath("desktop")));
        const QString desktopPath = QDir::currentPath();
        QCOMPARE(DataFolder::atStart(tmp.filePath("prefix/bin")).folder, user);
        // The choice is handed on; the working folder stays where it was.
        QCOMPARE(QDir::currentPath(), desktopPath);
        QCOMPARE(filesIn(user), sorted(DataFolder::deliveredFiles()));
        for (const QString &name : DataFolder::deliveredFiles())
            QCOMPARE(readAll(user + '/' + name), content("installed", name));

        // The player adds a word; the next start must not undo it.
        writeAll(user + "/words.dat", "мой словарь\r\n");
        QVERIFY(QDir::setCurrent(tmp.filePath("desktop")));
        QCOMPARE(DataFolder::atStart(tmp.filePath("prefix/bin")).folder, user);
        QCOMPARE(readAll(user + "/words.dat"), QByteArray("мой словарь\r\n"));

        // Started in a folder that has a dictionary, the game stays there.
        fill(tmp.filePath("desktop"), "desk", {"words.dat"});
        const QString desktop = QFileInfo(tmp.filePath("desktop")).canonicalFilePath();
        QVERIFY(QDir::setCurrent(desktop));
        QCOMPARE(DataFolder::atStart(tmp.filePath("prefix/bin")).folder, desktop);
        QCOMPARE(QDir::currentPath(), desktop);

        QVERIFY(QDir::setCurrent(startDir));
        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("XDG_DATA_DIRS", oldDirs);
        if (oldHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        if (oldDirs.isNull())
            qunsetenv("XDG_DATA_DIRS");
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
