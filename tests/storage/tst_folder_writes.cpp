// Writes never leave the data folder: the appends and the whole-file rewrite
// against links placed where the data files belong, the rewrite's temporary
// files, and the folder lock within one process.
#include "DataFile.h"
#include "FileRewrite.h"
#include "FixtureFiles.h"
#include "FolderLock.h"
#include "PosixFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Place {
    Regular,      // the data file itself
    Missing,      // no file yet
    LinkInside,   // a link to a file of the player's in the folder
    LinkOutside,  // a link to a file outside the folder
    Dangling,     // a link to a file that does not exist (outside the folder)
    LinkToOthers, // a link to a file in the folder that another user owns
};

QByteArray oldBytes()
{
    return DataFile::encode(QStringLiteral("кот\r\n"));
}

struct Layout {
    QTemporaryDir root;
    QString folder = root.filePath(QStringLiteral("game"));
    QString outside = root.filePath(QStringLiteral("elsewhere/.profile"));
    QString data = QDir(folder).filePath(QStringLiteral("words.dat"));
    QString inside = QDir(folder).filePath(QStringLiteral("real.dat"));

    // False when the layout cannot be made here (another user's file needs root).
    bool make(Place place)
    {
        QDir().mkpath(folder);
        writeAll(outside, "PATH=/usr/bin\n");
        switch (place) {
        case Place::Regular:
            writeAll(data, oldBytes());
            break;
        case Place::Missing:
            break;
        case Place::LinkInside:
            writeAll(inside, oldBytes());
            return QFile::link(QStringLiteral("real.dat"), data);
        case Place::LinkOutside:
            return QFile::link(outside, data);
        case Place::Dangling:
            return QFile::link(root.filePath(QStringLiteral("elsewhere/new")), data);
        case Place::LinkToOthers:
            if (::geteuid() != 0)
                return false;
            writeAll(inside, oldBytes());
            return ::chown(QFile::encodeName(inside).constData(), 65534, 65534) == 0 &&
                   QFile::link(QStringLiteral("real.dat"), data);
        }
        return true;
    }

    QStringList elsewhere() const
    {
        return QDir(root.filePath(QStringLiteral("elsewhere")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

void addPlaces()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("refusal"); // empty: written
    QTest::newRow("regular file") << int(Place::Regular) << QString();
    QTest::newRow("missing file") << int(Place::Missing) << QString();
    QTest::newRow("link to the player's file in the folder") << int(Place::LinkInside) << QString();
    QTest::newRow("link out of the folder")
        << int(Place::LinkOutside)
        << QStringLiteral("Не удалось записать файл words.dat: это символическая ссылка на файл "
                          "вне папки игры");
    QTest::newRow("dangling link")
        << int(Place::Dangling)
        << QStringLiteral("Не удалось записать файл words.dat: это символическая ссылка на "
                          "несуществующий файл");
    QTest::newRow("link to another user's file")
        << int(Place::LinkToOthers)
        << QStringLiteral("Не удалось записать файл words.dat: это символическая ссылка на "
                          "чужой файл");
}

// Whatever was refused, nothing moved: the link is still the link, the file
// outside still holds its text and nothing new appeared there.
void checkRefused(const Layout &l, Place place)
{
    QCOMPARE(readAll(l.outside), QByteArray("PATH=/usr/bin\n"));
    QCOMPARE(l.elsewhere(), QStringList{QStringLiteral(".profile")});
    QVERIFY(QFileInfo(l.data).isSymLink());
    if (place == Place::LinkToOthers)
        QCOMPARE(readAll(l.inside), oldBytes());
}

} // namespace

class TestFolderWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void append_data() { addPlaces(); }
    void append()
    {
        QFETCH(int, place);
        QFETCH(QString, refusal);
        Layout l;
        if (!l.make(Place(place)))
            QSKIP("another user's file needs root");
        const DataFile::WriteResult result = DataFile::appendLine(l.data, QStringLiteral("рот"));
        QCOMPARE(result.error, refusal);
        QCOMPARE(result.ok, refusal.isEmpty());
        if (!refusal.isEmpty())
            return checkRefused(l, Place(place));
        const QByteArray expected =
            DataFile::encode(Place(place) == Place::Missing ? QStringLiteral("рот\r\n")
                                                            : QStringLiteral("кот\r\nрот\r\n"));
        QCOMPARE(readAll(l.data), expected);
        QCOMPARE(QFileInfo(l.data).isSymLink(), Place(place) == Place::LinkInside);
    }

    void rewrite_data() { addPlaces(); }
    void rewrite()
    {
        QFETCH(int, place);
        QFETCH(QString, refusal);
        Layout l;
        if (!l.make(Place(place)))
            QSKIP("another user's file needs root");
        const DataFile::WriteResult result = FileRewrite::replace(l.data, "слон\r\n");
        QCOMPARE(result.error, refusal);
        QCOMPARE(result.ok, refusal.isEmpty());
        if (!refusal.isEmpty())
            return checkRefused(l, Place(place));
        QCOMPARE(readAll(l.data), QByteArray("слон\r\n"));
        // A link stays a link, its target replaced.
        QCOMPARE(QFileInfo(l.data).isSymLink(), Place(place) == Place::LinkInside);
        QCOMPARE(QDir(l.folder).entryList({QStringLiteral("words1.dat*")}), QStringList());
    }

    // Temporary files of killed games go; one a live rewrite holds stays,
    // and so do files that only look alike.
    void staleTemporaryFiles()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("records.dat"));
        writeAll(data, "1,0,,\r\n");
        writeAll(dir.filePath(QStringLiteral("records1.dat")), "old");
        writeAll(dir.filePath(QStringLiteral("records1.dat.4242.beef")), "killed");
        writeAll(dir.filePath(QStringLiteral("records1.dat.notes")), "mine");
        writeAll(dir.filePath(QStringLiteral("elsewhere")), "keep");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")),
                            dir.filePath(QStringLiteral("records1.dat.1.a"))));

        FileRewrite live(data);
        QVERIFY(live.prepare(100));
        const QString held = QFileInfo(live.tempPath()).fileName();
        QVERIFY(held.startsWith(QStringLiteral("records1.dat.%1.").arg(::getpid())));

        const DataFile::WriteResult result = FileRewrite::replace(data, "1,5,КОТ,\r\n");
        QVERIFY2(result.ok, qPrintable(result.error));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name);
        QStringList expected{QStringLiteral("elsewhere"), QStringLiteral("records.dat"),
                             QStringLiteral("records1.dat.1.a"),
                             QStringLiteral("records1.dat.notes"), held};
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("elsewhere"))), QByteArray("keep"));
        // The live rewrite still completes over the newer board.
        QVERIFY(live.commit("1,6,СЛОН,\r\n"));
        QCOMPARE(readAll(data), QByteArray("1,6,СЛОН,\r\n"));
    }

    // A rewrite keeps the old file's permissions.
    void permissionsKept()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("mwords.dat"));
        writeAll(data, "кот\r\n");
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0640), 0);
        QVERIFY(FileRewrite::replace(data, "порт\r\n").ok);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(data).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }

    // Within one process the lock nests, so a step that locks may call one
    // that locks too; a lock file that is a link is not followed.
    void lockInOneProcess()
    {
        QTemporaryDir dir;
        {
            const FolderLock outer(dir.path(), 0);
            QVERIFY(outer.acquired());
            const FolderLock inner(QDir(dir.path()).filePath(QStringLiteral(".")), 0);
            QVERIFY(inner.acquired());
            QVERIFY(DataFile::appendLine(dir.filePath(QStringLiteral("words.dat")),
                                         QStringLiteral("кот"))
                        .ok);
        }
        QVERIFY(QFileInfo(dir.filePath(FolderLock::fileName())).isFile());

        QTemporaryDir linked;
        writeAll(linked.filePath(QStringLiteral("target")), "x");
        QVERIFY(QFile::link(linked.filePath(QStringLiteral("target")),
                            linked.filePath(FolderLock::fileName())));
        const FolderLock lock(linked.path(), 0);
        QVERIFY(!lock.acquired());
        QCOMPARE(readAll(linked.filePath(QStringLiteral("target"))), QByteArray("x"));
    }

    // Within one process the lock is the thread's that holds it: another
    // thread (an own word's removal on its thread, a Yes on the window's)
    // waits for it and does not share it.
    void lockNotSharedBetweenThreads()
    {
        QTemporaryDir dir;
        const FolderLock held(dir.path(), 0);
        QVERIFY(held.acquired());
        bool otherGotIt = true;
        QString why;
        std::thread other([&] {
            const FolderLock lock(dir.path(), 100);
            otherGotIt = lock.acquired();
            why = lock.reason();
        });
        other.join();
        QVERIFY(!otherGotIt);
        QVERIFY2(why.contains(QStringLiteral("другой запущенной игрой")), qPrintable(why));
    }

    // A write the file system takes only part of without an error (FUSE,
    // NFS, a signal) goes on from where it stopped.
    void shortWritesGoOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.dat"));
        const int fd = PosixFile::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QByteArray text;
        for (int i = 0; i < 500; ++i)
            text += "слово" + QByteArray::number(i) + "\r\n";
        static int calls = 0;
        calls = 0;
        const PosixFile::WriteFn fewBytes = [](int f, const void *buffer, size_t size) {
            ++calls;
            return ::write(f, buffer, size < 5 ? size : 5);
        };
        QCOMPARE(PosixFile::writeAll(fd, text, fewBytes), 0);
        QCOMPARE(PosixFile::close(fd), 0);
        QCOMPARE(readAll(path), text);
        QVERIFY(calls > 100);
    }
};

QTEST_GUILESS_MAIN(TestFolderWrites)
#include "tst_folder_writes.moc"
