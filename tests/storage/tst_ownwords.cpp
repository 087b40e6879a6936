/*
 * Checks listing and removing the words a player added to words.dat, using real files so that
 * bytes, permissions and locks count. A word is the player's own when it stands in the player's
 * file but not in a second, delivered copy, so both calls take both paths. A test fills two
 * temporary folders, calls OwnWords, then compares the result and the raw bytes left on disk.
 * Refused and failed removals must leave those bytes unchanged, whether the cause is the word
 * itself, an injected system error, a read-only folder or a lock held by another process.
 */
#include "DataFile.h"
#include "FolderLock.h"
#include "OwnWords.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Joins the words one to a line in the encoding of DataFile::encode, with CR LF after the last one
// too. An empty list gives an empty file. Rows that need UTF-8 bypass this and call toUtf8().
QByteArray lines(const QStringList &words)
{
    QByteArray bytes;
    for (const QString &w : words)
        bytes += DataFile::encode(w) + "\r\n";
    return bytes;
}

// Replaces whatever the file held. A failure aborts the program, because a QVERIFY here would
// merely return from this helper and let the test go on without its fixture. The bytes are flushed
// when f is destroyed, before OwnWords opens the path.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write a fixture file");
    f.write(bytes);
}

// The marker keeps a lost file from comparing equal to an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The player's folder and, apart from it, the delivered copies.
struct Folders {
    // The folders are separate so that a listing of play shows just what a rewrite left there.
    // Each is deleted with its contents when the fixture goes out of scope.
    QTemporaryDir play;
    QTemporaryDir delivered;
    QString words() const { return play.filePath(QStringLiteral("words.dat")); }
    QString deliveredWords() const { return delivered.filePath(QStringLiteral("words.dat")); }
    Folders(const QByteArray &playBytes, const QStringList &deliveredWords)
    {
        writeAll(words(), playBytes);
        // The parameter hides the method of the same name, hence this->.
        writeAll(this->deliveredWords(), lines(deliveredWords));
    }
};

const QStringList kDelivered{"кот", "рот", "порт"};

// Returns the error number itself, as posix_fallocate does, and leaves errno alone. The two fakes
// below follow write and rename instead: -1, with the reason in errno.
int fullDisk(int, off_t, off_t)
{
    return ENOSPC;
}
ssize_t writeFails(int, const void *, size_t)
{
    errno = ENOSPC;
    return -1;
}
int renameFails(const char *, const char *)
{
    errno = EIO;
    return -1;
}

} // namespace

// Qt Test runs a slot once for each row of its _data() partner, and the slot builds new Folders
// each time, so no row sees files changed by another.
class TestOwnWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("added after the delivered")
            << lines(kDelivered + QStringList{"торт", "тор"}) << QStringList{"торт", "тор"};
        QTest::newRow("nothing added") << lines(kDelivered) << QStringList{};
        QTest::newRow("a delivered word added again is not listed")
            << lines(kDelivered + QStringList{"кот", "ток"}) << QStringList{"ток"};
        QTest::newRow("case counts, as in the dictionary")
            << lines(kDelivered + QStringList{"Кот"}) << QStringList{"Кот"};
        // The file reads ток, кот, рот, тор, ток. The delivered кот and рот drop out, and ток
        // counts at its second place, which leaves тор before ток. That порт is absent from the
        // player's file makes no difference.
        QTest::newRow("newest last, a word twice at its later place")
            << lines(QStringList{"ток", "кот", "рот"} + QStringList{"тор", "ток"})
            << QStringList{"тор", "ток"};
        QTest::newRow("empty lines are no words")
            << QByteArray("\r\n") + lines(kDelivered) + "\r\n\r\n" + lines({"тор"})
            << QStringList{"тор"};
        // The mark must not become part of the first word, or кот would no longer match the
        // delivered one and would be listed. This row also ends its lines with a bare LF.
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("кот\nрот\nпорт\nток\n").toUtf8()
            << QStringList{"ток"};
        QTest::newRow("a line of two words")
            << lines(kDelivered) + DataFile::encode("тор,кот\r\n") << QStringList{"тор"};
    }
    void listed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        Folders f(file, kDelivered);
        const OwnWords::ListResult r = OwnWords::list(f.words(), f.deliveredWords());
        QVERIFY(r.ok);
        QCOMPARE(r.words, expected);
    }

    // Whatever the encodings of the two files, a delivered word is never
    // the player's; a file with lines that could not be read is never
    // rewritten, since the rewrite would lose or change them.
    void encodingsNeverMakeADeliveredWordOwn_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("deliveredBytes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("clean");
        const QByteArray deliveredUtf8 = QStringLiteral("кот\nрот\nпорт\nгод\n").toUtf8();
        const QByteArray deliveredCp1251 = lines({"кот", "рот", "порт", "год"});
        // The inserted line is not valid UTF-8. It is left out of the list, yet торт after it is
        // still found. Being unreadable, it also blocks a later removal, hence false.
        QTest::newRow("UTF-8 with one bad byte, delivered UTF-8")
            << deliveredUtf8 + "\xE3\xEE\xE4\n" + QStringLiteral("торт\n").toUtf8() << deliveredUtf8
            << QStringList{"торт"} << false;
        QTest::newRow("Windows-1251, delivered UTF-8")
            << deliveredCp1251 + lines({"торт"}) << deliveredUtf8 << QStringList{"торт"} << true;
        QTest::newRow("UTF-8, delivered Windows-1251")
            << deliveredUtf8 + QStringLiteral("торт\n").toUtf8() << deliveredCp1251
            << QStringList{"торт"} << true;
    }
    void encodingsNeverMakeADeliveredWordOwn()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, deliveredBytes);
        QFETCH(QStringList, expected);
        QFETCH(bool, clean);
        // Folders can write the delivered copy through lines() alone, so it starts empty here and
        // is then overwritten with the exact bytes of the row.
        Folders f(file, {});
        writeAll(f.deliveredWords(), deliveredBytes);
        const OwnWords::ListResult listed = OwnWords::list(f.words(), f.deliveredWords());
        QVERIFY(listed.ok);
        QCOMPARE(listed.words, expected);
        // год is in the delivered copy of all three rows, so removal must be refused even when the
        // two files spell it with different bytes.
        const OwnWords::RemoveResult delivered =
            OwnWords::remove(f.words(), f.deliveredWords(), QStringLiteral("год"));
        QVERIFY(!delivered.ok);
        QCOMPARE(readAll(f.words()), file);
        const OwnWords::RemoveResult own =
            OwnWords::remove(f.words(), f.deliveredWords(), QStringLiteral("торт"));
        // The clean column doubles as the expected outcome: торт can be removed only from a file
        // whose lines could all be read.
        QCOMPARE(own.ok, clean);
        if (clean) {
            QCOMPARE(own.removed, 1);
            QCOMPARE(OwnWords::list(f.words(), f.deliveredWords()).words, QStringList());
        } else {
            QVERIFY2(own.error.contains(QStringLiteral("не читаются")), qPrintable(own.error));
            QCOMPARE(readAll(f.words()), file);
        }
    }

    void withoutTheDeliveredCopyNothingIsListed()
    {
        // Without the copy, own words cannot be told from delivered ones. The call must then fail
        // rather than list all four words, and removal must refuse even тор, which is the player's
        // own.
        Folders f(lines(kDelivered + QStringList{"тор"}), kDelivered);
        QFile::remove(f.deliveredWords());
        const OwnWords::ListResult r = OwnWords::list(f.words(), f.deliveredWords());
        QVERIFY(!r.ok);
        QVERIFY(r.words.isEmpty());
        QVERIFY2(r.error.contains(QStringLiteral("words.dat")), qPrintable(r.error));
        const QByteArray before = readAll(f.words());
        QVERIFY(!OwnWords::remove(f.words(), f.deliveredWords(), QStringLiteral("тор")).ok);
        QCOMPARE(readAll(f.words()), before);
    }

    // Only the lines of the word go; every other byte stays, line ends and
    // encoding included.
    void removed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("removed");
        const QByteArray base = lines(kDelivered);
        QTest::newRow("the last line") << base + lines({"тор"}) << "тор" << base << 1;
        // The count is of lines taken out, not of distinct words: both lines of тор go and ток
        // between them stays.
        QTest::newRow("between others, twice")
            << base + lines({"тор", "ток", "тор"}) << "тор" << base + lines({"ток"}) << 2;
        // LF, a lone CR and CR LF each end a line here. Removing the unterminated ток must keep
        // the CR LF before it, since that belongs to тор.
        QTest::newRow("mixed line ends and no end at the last")
            << DataFile::encode(QStringLiteral("кот\nрот\rтор\r\nток")) << "ток"
            << DataFile::encode(QStringLiteral("кот\nрот\rтор\r\n")) << 1;
        QTest::newRow("quoted") << base + DataFile::encode("\"тор\"\r\n") << "тор" << base << 1;
        // The mark stands before the first line and is not part of it, so it survives when that
        // line is cut.
        QTest::newRow("UTF-8, the first line, the mark kept")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("тор\nкот\n").toUtf8() << "тор"
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("кот\n").toUtf8() << 1;
        // A word that is already gone is a success with a count of 0, not an error.
        QTest::newRow("not there any more") << base << "тор" << base << 0;
        QTest::newRow("another case stays")
            << base + lines({"Тор", "тор"}) << "тор" << base + lines({"Тор"}) << 1;
    }
    void removed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, word);
        QFETCH(QByteArray, expected);
        QFETCH(int, removed);
        Folders f(file, kDelivered);
        const OwnWords::RemoveResult r = OwnWords::remove(f.words(), f.deliveredWords(), word);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.removed, removed);
        QCOMPARE(readAll(f.words()), expected);
        QVERIFY(!OwnWords::list(f.words(), f.deliveredWords()).words.contains(word));
        // No temporary file is left beside it.
        QCOMPARE(QDir(f.play.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("words.dat")});
    }

    void refusedWithTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("why");
        QTest::newRow("a delivered word") << "кот"
                                          << "поставлено с игрой";
        QTest::newRow("in a line with another word") << "тор"
                                                     << "в одной строке";
    }
    void refusedWithTheFileAsItWas()
    {
        QFETCH(QString, word);
        QFETCH(QString, why);
        // One file serves both rows. кот stands in it twice, and the added second copy does not
        // make it removable. тор shares its line with ток, so cutting that line would lose ток as
        // well.
        const QByteArray file =
            lines(kDelivered + QStringList{"кот"}) + DataFile::encode("тор,ток\r\n");
        Folders f(file, kDelivered);
        const OwnWords::RemoveResult r = OwnWords::remove(f.words(), f.deliveredWords(), word);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(why), qPrintable(r.error));
        QCOMPARE(readAll(f.words()), file);
    }

    // A rewrite that fails leaves the file byte for byte and says why.
    void failedRewrite_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("why");
        QTest::newRow("disk full when reserving") << 0 << "на диске нет свободного места";
        QTest::newRow("disk full when writing") << 1 << "на диске нет свободного места";
        QTest::newRow("rename fails") << 2 << "words.dat";
    }
    void failedRewrite()
    {
        QFETCH(int, fault);
        QFETCH(QString, why);
        const QByteArray file = lines(kDelivered + QStringList{"тор", "ток"});
        Folders f(file, kDelivered);
        // One system call is replaced and the others stay real, so the rewrite runs normally up to
        // the chosen fault. A failed rename comes after the new content was written, which is why
        // the folder is also checked for leftovers.
        RewriteOps ops;
        if (fault == 0)
            ops.fallocate = &fullDisk;
        else if (fault == 1)
            ops.write = &writeFails;
        else
            ops.rename = &renameFails;
        const OwnWords::RemoveResult r =
            OwnWords::remove(f.words(), f.deliveredWords(), QStringLiteral("тор"), ops);
        QVERIFY(!r.ok);
        QCOMPARE(r.removed, 0);
        QVERIFY2(r.error.startsWith(QStringLiteral("Не удалось")), qPrintable(r.error));
        QVERIFY2(r.error.contains(why), qPrintable(r.error));
        QCOMPARE(readAll(f.words()), file);
        QCOMPARE(QDir(f.play.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("words.dat")});
    }

    void readOnlyFolder()
    {
        const QByteArray file = lines(kDelivered + QStringList{"тор"});
        Folders f(file, kDelivered);
        // As root the body runs as nobody, for whom the root's folder is
        // read-only; otherwise the folder is made so.
        const bool root = ::geteuid() == 0;
        // A temporary folder starts closed to other users. Mode 0755 lets nobody read words.dat
        // but not create files beside it; 0555 does the same to an ordinary owner. Root itself
        // would ignore the mode.
        QCOMPARE(::chmod(QFile::encodeName(f.play.path()).constData(), root ? 0755 : 0555), 0);
        // The delivered copy must be readable for nobody too, or the removal would fail for that
        // reason and not for the read-only folder.
        QCOMPARE(::chmod(QFile::encodeName(f.delivered.path()).constData(), 0755), 0);
        const QString words = f.words();
        const QString delivered = f.deliveredWords();
        const Unprivileged::Run run = Unprivileged::run([&] {
            const OwnWords::RemoveResult r =
                OwnWords::remove(words, delivered, QStringLiteral("тор"));
            return QStringList{r.ok ? QStringLiteral("ok") : QStringLiteral("failed"), r.error};
        });
        ::chmod(QFile::encodeName(f.play.path()).constData(), 0755);
        // The mode is put back before this point because a skip or a failed check leaves the
        // function, and the temporary folder can be cleaned up only while it is writable.
        if (run.outcome == Unprivileged::Run::Outcome::Skipped)
            QSKIP(qPrintable(run.why));
        QCOMPARE(run.outcome, Unprivileged::Run::Outcome::Ran);
        QCOMPARE(run.output.value(0), QStringLiteral("failed"));
        QVERIFY2(run.output.value(1).startsWith(QStringLiteral("Не удалось")),
                 qPrintable(run.output.value(1)));
        QCOMPARE(readAll(words), file);
    }

    // Another game holding the folder's lock keeps the file from this one.
    void underTheFolderLock()
    {
        const QByteArray file = lines(kDelivered + QStringList{"тор"});
        Folders f(file, kDelivered);
        // The pipe tells the parent when the lock is really held; without it the removal could run
        // before the child gets that far.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const QByteArray lockPath = QFile::encodeName(f.play.filePath(FolderLock::fileName()));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child opens the lock file itself, as another game would, since flock locks
            // belong to the open file and not to the path. It leaves by _exit or SIGKILL, so it
            // does not run the destructors that would delete the parent's folders.
            const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        // If the child fails to get the lock it exits. As the parent has closed its own write end,
        // the read then returns 0 and the check fails instead of hanging.
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        ::close(ready[0]);

        // The result is kept and checked after the child is killed and reaped, so a failed check
        // leaves no process behind. Reaping also ensures that the lock is released before the
        // second attempt.
        const OwnWords::RemoveResult held =
            OwnWords::remove(f.words(), f.deliveredWords(), QStringLiteral("тор"));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QVERIFY(!held.ok);
        QCOMPARE(readAll(f.words()), file);

        // The lock goes with the other game.
        const OwnWords::RemoveResult free =
            OwnWords::remove(f.words(), f.deliveredWords(), QStringLiteral("тор"));
        QVERIFY2(free.ok, qPrintable(free.error));
        QCOMPARE(readAll(f.words()), lines(kDelivered));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestOwnWords)
#include "tst_ownwords.moc"
