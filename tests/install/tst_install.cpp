// Installs the build into a temporary prefix and plays the part of the
// desktop: validates the menu entry and the AppStream file, then starts the
// installed program from a new home folder on the offscreen platform, with
// the probe plugin reporting the main window and ending the program.
#include "DataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kAppId = QStringLiteral(KRONSLOV_APP_ID);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
}

// "key=value" lines; the first of each key counts.
QMap<QString, QString> keyValues(const QByteArray &text)
{
    QMap<QString, QString> map;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !map.contains(line.left(eq)))
            map.insert(line.left(eq), line.mid(eq + 1));
    }
    return map;
}

// The delivered files of data/ as the install puts them in share/kronslov.
QStringList deliveredInData()
{
    QStringList names;
    for (const QString &name : DataFolder::deliveredFiles())
        if (QFileInfo::exists(QStringLiteral(KRONSLOV_DATA_DIR "/") + name))
            names << name;
    return names;
}

struct Run {
    bool finished = false;
    int exitCode = -1;
    QMap<QString, QString> report;
    QByteArray output;
};

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installedFiles();
    void validators_data();
    void validators();
    void desktopEntry();
    void firstStartSeedsThePlayersFolder();
    void laterStartKeepsThePlayersFiles();
    void workingFolderWithDictionaryIsPlayedIn();
    void withoutInstalledDataTheGameSaysSo();
    void uninstallRemovesWhatWasInstalled();

private:
    // Starts `program` in `folder` with HOME `home` and waits for the probe.
    Run start(const QString &program, const QString &folder, const QString &home);
    QString userFolderOf(const QString &home) const
    {
        return home + QStringLiteral("/.local/share/kronslov");
    }

    QTemporaryDir m_root;
    QString m_prefix;
    QString m_program;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_prefix = m_root.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(KRONSLOV_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KRONSLOV_BUILD_DIR),
                   QStringLiteral("--prefix"), m_prefix, QStringLiteral("--component"),
                   QStringLiteral("kronslov")});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
    m_program = m_prefix + QStringLiteral("/bin/kronslov");
}

void TestInstall::installedFiles()
{
    QVERIFY(QFileInfo(m_program).isExecutable());

    // The game needs its dictionary, main words and board; all of data/'s
    // delivered files are installed as they are.
    const QStringList names = deliveredInData();
    for (const char *needed : {"words.dat", "mwords.dat", "records.dat"})
        QVERIFY2(names.contains(QLatin1String(needed)), needed);
    const QString share = m_prefix + QStringLiteral("/share/kronslov/");
    for (const QString &name : names)
        QVERIFY2(digest(share + name) == digest(QStringLiteral(KRONSLOV_DATA_DIR "/") + name),
                 qPrintable(name));

    const QString icons = m_prefix + QStringLiteral("/share/icons/hicolor/");
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString rel = QStringLiteral("%1x%1/apps/kronslov.png").arg(size);
        QVERIFY2(digest(icons + rel) ==
                     digest(QStringLiteral(KRONSLOV_DATA_DIR "/icons/hicolor/") + rel),
                 qPrintable(rel));
    }
    QVERIFY(QFileInfo::exists(icons + QStringLiteral("scalable/apps/kronslov.svg")));
    QVERIFY(QFileInfo::exists(m_prefix + "/share/applications/" + kAppId + ".desktop"));
    QVERIFY(QFileInfo::exists(m_prefix + "/share/metainfo/" + kAppId + ".metainfo.xml"));
    QVERIFY(QFileInfo::exists(m_prefix + "/share/doc/kronslov/copyright"));
    QVERIFY(QFileInfo::exists(m_prefix + "/share/doc/kronslov/changelog.gz"));
    QVERIFY(QFileInfo::exists(m_prefix + "/share/man/man6/kronslov.6.gz"));

    // Qt Multimedia and the libraries it brings are linked once the window is
    // under way, through the sound library, not by the program itself.
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), m_program});
    QVERIFY(readelf.waitForFinished(30000));
    const QByteArray dynamic = readelf.readAllStandardOutput();
    QVERIFY2(dynamic.contains("libQt6Widgets"), dynamic.constData());
    QVERIFY2(!dynamic.contains("libQt6Multimedia"), dynamic.constData());
}

void TestInstall::validators_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    const QString desktop = m_prefix + "/share/applications/" + kAppId + ".desktop";
    const QString metainfo = m_prefix + "/share/metainfo/" + kAppId + ".metainfo.xml";
    QTest::newRow("desktop entry") << "desktop-file-validate" << QStringList{desktop};
    QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net", metainfo};
    // `man kronslov` finds the installed page under the prefix and reads it
    // without a complaint.
    QTest::newRow("manual page") << "man"
                                 << QStringList{"--warnings", "-M", m_prefix + "/share/man", "6",
                                                "kronslov"};
    // The whole tree: the metainfo's launchable must find its desktop entry.
    QTest::newRow("installed tree")
        << "appstreamcli" << QStringList{"validate-tree", "--no-net", m_prefix};
}

void TestInstall::validators()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const QString path = QStandardPaths::findExecutable(program);
    QVERIFY2(!path.isEmpty(), qPrintable(program + " is missing: run scripts/install-deps"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, arguments);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray out = p.readAll();
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, out.constData());
    // desktop-file-validate passes with hints and warnings; none is wanted.
    QVERIFY2(!out.contains("warning:") && !out.contains("error:"), out.constData());
}

void TestInstall::desktopEntry()
{
    const QByteArray entry = readAll(m_prefix + "/share/applications/" + kAppId + ".desktop");
    const QMap<QString, QString> keys = keyValues(entry);
    QCOMPARE(keys.value("Name"), QStringLiteral("Кронслов"));
    QCOMPARE(keys.value("Exec"), QStringLiteral("kronslov"));
    QCOMPARE(keys.value("Icon"), QStringLiteral("kronslov"));
    QVERIFY(!keys.value("GenericName[ru]").isEmpty());
    QVERIFY(!keys.value("Comment[ru]").isEmpty());
    QVERIFY(!keys.value("Comment").isEmpty());
    const QStringList categories = keys.value("Categories").split(';', Qt::SkipEmptyParts);
    QVERIFY(categories.contains("Game"));
    QVERIFY(categories.contains("LogicGame"));

    const QByteArray metainfo = readAll(m_prefix + "/share/metainfo/" + kAppId + ".metainfo.xml");
    QVERIFY(metainfo.contains("<id>" + kAppId.toUtf8() + "</id>"));
    QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">" + kAppId.toUtf8() +
                              ".desktop</launchable>"));
    QVERIFY(metainfo.contains("<release version=\"" KRONSLOV_VERSION "\""));
}

Run TestInstall::start(const QString &program, const QString &folder, const QString &home)
{
    Run run;
    const QString report = m_root.filePath(QStringLiteral("report.txt"));
    QFile::remove(report);
    QDir().mkpath(home);
    QDir().mkpath(folder);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    env.insert("HOME", home);
    // No system data folder: the copies must come from the prefix itself,
    // even where the game is also installed system-wide.
    env.insert("XDG_DATA_DIRS", m_root.filePath(QStringLiteral("no-system-data")));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_PLUGIN_PATH", QStringLiteral(KRONSLOV_PROBE_PLUGIN_DIR));
    env.insert("QT_QPA_GENERIC_PLUGINS", "kronslovprobe");
    env.insert("KRONSLOV_PROBE_REPORT", report);

    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {});
    run.finished = p.waitForFinished(120000);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = p.readAll();
    run.report = keyValues(readAll(report));
    return run;
}

void TestInstall::firstStartSeedsThePlayersFolder()
{
    const QString home = m_root.filePath(QStringLiteral("home1"));
    const Run run = start(m_program, home, home);
    QVERIFY2(run.finished, run.output.constData());
    QVERIFY2(run.exitCode == 0, run.output.constData());

    QCOMPARE(run.report.value("shown"), QStringLiteral("1"));
    QCOMPARE(run.report.value("title"), QStringLiteral("Кронслов"));
    QCOMPARE(run.report.value("maximized"), QStringLiteral("1"));
    QCOMPARE(run.report.value("icon"), QStringLiteral("1"));
    // The sound library is the installed one, found from the program's folder.
    QCOMPARE(run.report.value("players"), QStringLiteral("6"));
    QCOMPARE(run.report.value("soundLibrary"),
             QFileInfo(m_prefix +
                       QStringLiteral("/" KRONSLOV_INSTALL_LIBDIR "/kronslov/libkronslov-sound.so"))
                 .canonicalFilePath());
    // The main window alone: no box about a missing or unreadable file.
    QCOMPARE(run.report.value("windows"), QStringLiteral("MainWindow"));

    const QString user = userFolderOf(home);
    QCOMPARE(run.report.value("folder"), user);
    // Chosen and handed on: the working folder is left where the game started.
    QCOMPARE(run.report.value("cwd"), QFileInfo(home).canonicalFilePath());
    QStringList names = deliveredInData();
    QCOMPARE(QDir(user).entryList(QDir::Files | QDir::Hidden, QDir::Name), (names.sort(), names));
    for (const QString &name : names)
        QVERIFY2(digest(user + '/' + name) == digest(QStringLiteral(KRONSLOV_DATA_DIR "/") + name),
                 qPrintable(name));
}

void TestInstall::laterStartKeepsThePlayersFiles()
{
    const QString home = m_root.filePath(QStringLiteral("home2"));
    const QString user = userFolderOf(home);
    QVERIFY(start(m_program, home, home).exitCode == 0);

    // The player has added a word and lost the board.
    QByteArray words = readAll(user + "/words.dat");
    words += "\xea\xf0\xee\xed\xf1\xeb\xee\xe2\r\n"; // "кронслов" in Windows-1251
    {
        QFile f(user + "/words.dat");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(words);
    }
    QVERIFY(QFile::remove(user + "/records.dat"));

    const Run run = start(m_program, home, home);
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QCOMPARE(run.report.value("windows"), QStringLiteral("MainWindow"));
    QCOMPARE(readAll(user + "/words.dat"), words);
    QCOMPARE(digest(user + "/records.dat"), digest(KRONSLOV_DATA_DIR "/records.dat"));
}

void TestInstall::workingFolderWithDictionaryIsPlayedIn()
{
    const QString home = m_root.filePath(QStringLiteral("home3"));
    const QString folder = m_root.filePath(QStringLiteral("own-game"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : deliveredInData())
        QVERIFY(QFile::copy(QStringLiteral(KRONSLOV_DATA_DIR "/") + name, folder + '/' + name));

    const Run run = start(m_program, folder, home);
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QCOMPARE(run.report.value("folder"), QFileInfo(folder).canonicalFilePath());
    QCOMPARE(run.report.value("windows"), QStringLiteral("MainWindow"));
    QVERIFY(!QFileInfo::exists(home + "/.local/share/kronslov"));
}

void TestInstall::withoutInstalledDataTheGameSaysSo()
{
    // The program alone, away from its share folder, with nothing to copy.
    const QString bin = m_root.filePath(QStringLiteral("alone/bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::copy(m_program, bin + "/kronslov"));
    const QString home = m_root.filePath(QStringLiteral("home4"));

    const Run run = start(bin + "/kronslov", home, home);
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QCOMPARE(run.report.value("shown"), QStringLiteral("1"));
    QCOMPARE(run.report.value("folder"), QFileInfo(home).canonicalFilePath());
    // The start-up's box about the missing dictionary is up.
    QCOMPARE(run.report.value("windows"), QStringLiteral("MainWindow QMessageBox"));
    QVERIFY(!QFileInfo::exists(home + "/.local/share/kronslov"));
}

void TestInstall::uninstallRemovesWhatWasInstalled()
{
    // Another program's file in a shared folder, and the player's files.
    const QString foreign = m_prefix + "/share/icons/hicolor/48x48/apps/other.png";
    {
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString players = userFolderOf(m_root.filePath(QStringLiteral("home1")));
    QVERIFY(QFileInfo::exists(players + "/words.dat"));

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DESTDIR");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KRONSLOV_CMAKE_COMMAND),
            {"-D", "BUILD_DIR=" KRONSLOV_BUILD_DIR, "-D", "PREFIX=" + m_prefix, "-D",
             "COMPONENT=kronslov", "-P", QStringLiteral(KRONSLOV_UNINSTALL_SCRIPT)});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAll().constData());

    QStringList left;
    QDirIterator it(m_prefix, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(m_prefix).relativeFilePath(it.next());
    left.sort();
    // The foreign file and the folders that hold it; bin, lib and share stay.
    QCOMPARE(left, (QStringList{"bin", "lib", "share", "share/icons", "share/icons/hicolor",
                                "share/icons/hicolor/48x48", "share/icons/hicolor/48x48/apps",
                                "share/icons/hicolor/48x48/apps/other.png"}));
    QVERIFY(QFileInfo::exists(players + "/words.dat"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
