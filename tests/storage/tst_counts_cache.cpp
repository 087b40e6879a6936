// The hard level's cache file: kept only in a folder of the player's own,
// written without following a link, believed only when the player owns it,
// never written without a usable home, and keyed so that two lists of main
// words never share a key.
#include "CountsCache.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const CountsCache::Key kKey{QByteArray("3-1-2"), CountsCache::entriesKey({"порт", "торт"})};
const std::vector<qint64> kCounts{4, 7};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Sets an environment variable for the life of the object; `unset` removes it.
class Env
{
public:
    Env(const char *name, const QByteArray &value, bool unset = false)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Env()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestCountsCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A cache folder that another user owns or may write is not used: the
    // scores are kept for the run, no file is written, none is read.
    void foreignFolderIsNotUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the player's own, private") << "own";
        QTest::newRow("writable by anyone, sticky (mode 1777)") << "1777";
        QTest::newRow("writable by a group of others") << "group";
        QTest::newRow("another user's") << "foreign";
        QTest::newRow("kronslov/ in it another user's") << "foreign kronslov";
    }
    void foreignFolderIsNotUsed()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString base = home.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(base));
        const QByteArray nativeBase = QFile::encodeName(base);
        const QString kronslov = base + QStringLiteral("/kronslov");
        if (kind == QLatin1String("1777")) {
            QCOMPARE(::chmod(nativeBase.constData(), 01777), 0);
        } else if (kind == QLatin1String("group")) {
            // The player's own private group may write; the group nogroup
            // holds others.
            if (::geteuid() != 0)
                QSKIP("a folder of another group needs root to make");
            QCOMPARE(::chown(nativeBase.constData(), ::geteuid(), Unprivileged::kNogroup), 0);
            QCOMPARE(::chmod(nativeBase.constData(), 0775), 0);
        } else if (kind.startsWith(QLatin1String("foreign"))) {
            if (::geteuid() != 0)
                QSKIP("another user's folder needs root to make");
            const QByteArray which =
                kind == QLatin1String("foreign") ? nativeBase : QFile::encodeName(kronslov);
            QVERIFY(QDir().mkpath(kronslov));
            QCOMPARE(::chown(which.constData(), Unprivileged::kNobody, Unprivileged::kNogroup), 0);
        }
        const Env xdg("XDG_CACHE_HOME", nativeBase);
        const QString path = CountsCache::pathFor(home.path());
        QVERIFY(path.startsWith(kronslov + u'/'));
        const bool own = kind == QLatin1String("own");
        QCOMPARE(CountsCache::isUsableFolder(kronslov), own);
        QCOMPARE(CountsCache::write(path, kKey, kCounts), own);
        QCOMPARE(QFileInfo::exists(path), own);
        if (own)
            QCOMPARE(CountsCache::read(path, kKey, 2), std::optional(kCounts));
    }

    // A link in the file's place, to a file out of the folder (another
    // user's doing, or the player's own slip), is never written through.
    void linkInTheFilesPlaceIsNotFollowed()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString profile = home.filePath(QStringLiteral(".profile"));
        writeAll(profile, "export PATH=/usr/bin\n");
        const QString base = home.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(base + QStringLiteral("/kronslov")));
        const Env xdg("XDG_CACHE_HOME", QFile::encodeName(base));
        const QString path = CountsCache::pathFor(home.path());
        QVERIFY(QFile::link(profile, path));
        QVERIFY(!CountsCache::write(path, kKey, kCounts));
        QCOMPARE(readAll(profile), QByteArray("export PATH=/usr/bin\n"));
        QVERIFY(QFileInfo(path).isSymLink());
        // Nor is a cache file read through a link.
        QVERIFY(QFile::remove(path));
        QVERIFY(CountsCache::write(path, kKey, kCounts));
        const QString real = path + QStringLiteral(".real");
        QVERIFY(QFile::rename(path, real));
        QVERIFY(QFile::link(real, path));
        QCOMPARE(CountsCache::read(path, kKey, 2), std::nullopt);
        // The temporary file the write went through is gone.
        QCOMPARE(QDir(base + QStringLiteral("/kronslov"))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System)
                     .size(),
                 2);
    }

    // A file with a good checksum that the player does not own may have been
    // forged: it is never believed.
    void fileOfAnotherUserIsNotRead()
    {
        if (::geteuid() != 0)
            QSKIP("another user's file needs root to make");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString base = home.filePath(QStringLiteral("cache"));
        const Env xdg("XDG_CACHE_HOME", QFile::encodeName(base));
        const QString path = CountsCache::pathFor(home.path());
        QVERIFY(CountsCache::write(path, kKey, kCounts));
        QCOMPARE(CountsCache::read(path, kKey, 2), std::optional(kCounts));
        QCOMPARE(::chown(QFile::encodeName(path).constData(), Unprivileged::kNobody,
                         Unprivileged::kNogroup),
                 0);
        QCOMPARE(CountsCache::read(path, kKey, 2), std::nullopt);
    }

    // Without a usable home, and no absolute XDG_CACHE_HOME, nothing is
    // written: not under the root folder, not in the folder played in.
    void noCacheWithoutAHome_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<bool>("unset");
        QTest::newRow("HOME unset") << QByteArray() << true;
        QTest::newRow("HOME empty") << QByteArray() << false;
        QTest::newRow("HOME the root folder") << QByteArray("/") << false;
        QTest::newRow("HOME the root folder, spelled //") << QByteArray("//") << false;
        QTest::newRow("HOME relative") << QByteArray("player") << false;
    }
    void noCacheWithoutAHome()
    {
        QFETCH(QByteArray, home);
        QFETCH(bool, unset);
        QTemporaryDir playFolder;
        QVERIFY(playFolder.isValid());
        QVERIFY(QDir(playFolder.path()).mkdir(QStringLiteral("player")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(playFolder.path()));
        const bool rootCacheWasThere = QFileInfo::exists(QStringLiteral("/.cache/kronslov"));
        {
            const Env xdg("XDG_CACHE_HOME", "relative/cache");
            const Env homeEnv("HOME", home, unset);
            QCOMPARE(CountsCache::folder(), QString());
            const QString path = CountsCache::pathFor(playFolder.path());
            QCOMPARE(path, QString());
            QVERIFY(!CountsCache::write(path, kKey, kCounts));
            QCOMPARE(CountsCache::read(path, kKey, 2), std::nullopt);
        }
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(QDir(playFolder.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("player")});
        QVERIFY(QDir(playFolder.filePath(QStringLiteral("player")))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (!rootCacheWasThere)
            QVERIFY(!QFileInfo::exists(QStringLiteral("/.cache/kronslov")));
    }

    // Two lists of main words never share a key, whatever their entries
    // hold (an entry read from a file may hold a NUL).
    void keysTellListsApart_data()
    {
        QTest::addColumn<QStringList>("one");
        QTest::addColumn<QStringList>("other");
        const QChar nul(0);
        QTest::newRow("a NUL inside an entry")
            << QStringList{QStringLiteral("аб") + nul + "вг"} << QStringList{"аб", "вг"};
        QTest::newRow("a NUL at an entry's end") << QStringList{QStringLiteral("аб") + nul, "вг"}
                                                 << QStringList{"аб", nul + QStringLiteral("вг")};
        QTest::newRow("digits that look like a length") << QStringList{"2:аб"} << QStringList{"аб"};
        QTest::newRow("an empty entry") << QStringList{"аб", ""} << QStringList{"аб"};
    }
    void keysTellListsApart()
    {
        QFETCH(QStringList, one);
        QFETCH(QStringList, other);
        QVERIFY(CountsCache::entriesKey(one) != CountsCache::entriesKey(other));
        QCOMPARE(CountsCache::entriesKey(one), CountsCache::entriesKey(QStringList(one)));
    }
};

QTEST_GUILESS_MAIN(TestCountsCache)
#include "tst_counts_cache.moc"
