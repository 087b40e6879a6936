#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where the delivered copies are found, to tell the player's own words from
// them.
class TestDeliveredFolder : public QObject
{
    Q_OBJECT

    QByteArray m_oldHome;
    QByteArray m_oldDirs;

    static void makeCopies(const QString &folder)
    {
        QVERIFY(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath(QStringLiteral("words.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void init()
    {
        m_oldHome = qgetenv("XDG_DATA_HOME");
        m_oldDirs = qgetenv("XDG_DATA_DIRS");
    }
    void cleanup()
    {
        for (const auto &[name, old] :
             {std::pair{"XDG_DATA_HOME", m_oldHome}, std::pair{"XDG_DATA_DIRS", m_oldDirs}}) {
            if (old.isNull())
                qunsetenv(name);
            else
                qputenv(name, old);
        }
    }

    void installedCopies()
    {
        QTemporaryDir tmp;
        qputenv("XDG_DATA_HOME", tmp.filePath("home-share").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (tmp.filePath("empty") + ':' + tmp.filePath("sys")).toLocal8Bit());
        const QString bin = tmp.filePath("prefix/bin");
        const QString play = tmp.filePath("home-share/kronslov");
        QVERIFY(QDir().mkpath(bin));

        // Nothing installed: none.
        QCOMPARE(DataFolder::deliveredFolder(bin, play), QString());

        // The system's data folders, then the executable's own prefix first.
        makeCopies(tmp.filePath("sys/kronslov"));
        QCOMPARE(DataFolder::deliveredFolder(bin, play), tmp.filePath("sys/kronslov"));
        makeCopies(tmp.filePath("prefix/share/kronslov"));
        QCOMPARE(DataFolder::deliveredFolder(bin, play), tmp.filePath("prefix/share/kronslov"));

        // Played in (read-only, without a folder of the player's), a folder's
        // files are no measure of themselves.
        QCOMPARE(DataFolder::deliveredFolder(bin, tmp.filePath("prefix/share/kronslov/")),
                 tmp.filePath("sys/kronslov"));
    }

    // Run out of its build tree, the program measures against the source
    // tree's data folder, whatever is installed.
    void sourceTree()
    {
        QTemporaryDir tmp;
        qputenv("XDG_DATA_HOME", tmp.filePath("home-share").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", tmp.filePath("sys").toLocal8Bit());
        makeCopies(tmp.filePath("sys/kronslov"));
        const QString app = QStringLiteral(KRONSLOV_TEST_BUILD_DIR "/src/app");
        QCOMPARE(QDir(DataFolder::deliveredFolder(app, tmp.filePath("run"))).canonicalPath(),
                 QDir(QStringLiteral(KRONSLOV_DATA_DIR)).canonicalPath());
        // A folder merely named like the build tree is not in it.
        const QString beside = QStringLiteral(KRONSLOV_TEST_BUILD_DIR "-other/src/app");
        QCOMPARE(DataFolder::deliveredFolder(beside, tmp.filePath("run")),
                 tmp.filePath("sys/kronslov"));
    }
};

QTEST_GUILESS_MAIN(TestDeliveredFolder)
#include "tst_delivered_folder.moc"
