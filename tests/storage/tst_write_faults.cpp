// The two appends the game makes while the player waits, words.dat on Yes and
// mwords.dat at the easy level, against the faults a desktop gives: a file or
// folder that may not be written, a folder in place of the file, and a file
// size limit that stops the write half way. Each failure is told in Russian,
// the file keeps its old bytes, and the game goes on. On disk: the faults
// are the file system's and the process's own, which no file in memory has.
#include "DictionaryFile.h"
#include "FolderLock.h"
#include "GameFixture.h"
#include "Unprivileged.h"

#include <QMap>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QStringList kWords = {QStringLiteral("рот"), QStringLiteral("топ"), QStringLiteral("от"),
                            QStringLiteral("по"), QStringLiteral("то")};
const QStringList kMainWords = {QStringLiteral("порт")};

enum class Fault {
    ReadOnlyFile,         // the file may be read but not written
    ReadOnlyFolder,       // the folder may not be written; the file may
    ReadOnlyFolderNoFile, // the folder may not be written and the file is missing
    FolderInPlace,        // a folder where the file should be
    SizeLimit,            // the process may not write past a few bytes more
    SizeLimitNoFile,      // the same, the file missing: it must not be left empty
};

enum class Target { Words, MainWords };

QString fileName(Target target)
{
    return target == Target::Words ? QStringLiteral("words.dat") : QStringLiteral("mwords.dat");
}

bool needsPermissions(Fault fault)
{
    return fault == Fault::ReadOnlyFile || fault == Fault::ReadOnlyFolder ||
           fault == Fault::ReadOnlyFolderNoFile;
}

// Makes the fault that the body will meet. Under root the body runs as
// nobody, so "read-only" means owned by root and "writable" owned by nobody.
bool prepare(DiskGameFixture &f, Target target, Fault fault)
{
    const QByteArray folder = QFile::encodeName(f.dir.path());
    const QByteArray file = QFile::encodeName(f.path(fileName(target)));
    const bool root = ::geteuid() == 0;
    for (const char *name : {"words.dat", "mwords.dat"})
        ::chmod(QFile::encodeName(f.path(QString::fromLatin1(name))).constData(), 0644);
    switch (fault) {
    case Fault::ReadOnlyFile:
        if (root)
            return ::chmod(folder, 0755) == 0 &&
                   ::chown(folder, Unprivileged::kNobody, Unprivileged::kNogroup) == 0;
        return ::chmod(file, 0444) == 0;
    case Fault::ReadOnlyFolder:
        if (root && ::chown(file, Unprivileged::kNobody, Unprivileged::kNogroup) != 0)
            return false;
        return ::chmod(folder, root ? 0755 : 0555) == 0;
    case Fault::ReadOnlyFolderNoFile:
        return QFile::remove(f.path(fileName(target))) && ::chmod(folder, root ? 0755 : 0555) == 0;
    case Fault::FolderInPlace:
        if (!QFile::remove(f.path(fileName(target))) || !QDir(f.dir.path()).mkdir(fileName(target)))
            return false;
        f.writeBytes(fileName(target) + QStringLiteral("/keep"), "keep");
        return true;
    case Fault::SizeLimit:
        return true;
    case Fault::SizeLimitNoFile:
        return QFile::remove(f.path(fileName(target)));
    }
    return false;
}

void undo(DiskGameFixture &f)
{
    ::chmod(QFile::encodeName(f.dir.path()).constData(), 0700);
    ::chown(QFile::encodeName(f.dir.path()).constData(), ::geteuid(), ::getegid());
}

// Runs `action` with writes limited to `extra` bytes past the file's size, so
// that the line is cut short by the system.
template <typename Action>
void withSizeLimit(const QString &path, qint64 extra, Action action)
{
    rlimit was{};
    ::getrlimit(RLIMIT_FSIZE, &was);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = rlim_t(QFileInfo(path).size() + extra);
    ::setrlimit(RLIMIT_FSIZE, &small);
    action();
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, handler);
}

QMap<QString, QString> parse(const QStringList &lines)
{
    QMap<QString, QString> map;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        map.insert(line.left(eq), line.mid(eq + 1));
    }
    return map;
}

// What the folder holds besides its lock file, which is the folder's own
// from the first write on.
QStringList folderEntries(const DiskGameFixture &f)
{
    QStringList entries =
        QDir(f.dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    entries.removeAll(FolderLock::fileName());
    return entries;
}

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void faultyAppend_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("says"); // empty: the write succeeds

        const QString denied = QStringLiteral("нет прав доступа");
        const QString folder = QStringLiteral("на месте файла находится папка");
        const QString size = QStringLiteral("превышен допустимый размер файла");
        for (const Target target : {Target::Words, Target::MainWords}) {
            const QString name = fileName(target);
            const auto row = [&](const char *what, Fault fault, const QString &says) {
                QTest::addRow("%s, %s", qPrintable(name), what)
                    << int(target) << int(fault) << says;
            };
            row("read-only file", Fault::ReadOnlyFile, denied);
            row("read-only folder, file writable", Fault::ReadOnlyFolder, QString());
            row("read-only folder, file missing", Fault::ReadOnlyFolderNoFile, denied);
            row("folder in place of the file", Fault::FolderInPlace, folder);
            row("file size limit mid-line", Fault::SizeLimit, size);
            row("file size limit, file missing", Fault::SizeLimitNoFile, size);
        }
    }

    // words.dat: the question stays open, nothing is scored, No then a known
    // word plays on. mwords.dat: the start is refused, a known main word then
    // starts the game.
    void faultyAppend()
    {
        QFETCH(int, target);
        QFETCH(int, fault);
        QFETCH(QString, says);
        const auto where = Target(target);
        const auto what = Fault(fault);

        DiskGameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        const QString path = f.path(fileName(where));
        QVERIFY(prepare(f, where, what));
        const QByteArray before = f.readBytes(fileName(where));
        const QStringList entriesBefore = folderEntries(f);
        // A dictionary that is missing or a folder cannot be loaded; the game
        // plays on with what it has, here nothing.
        const bool dictionaryLoads = f.game->load().ok;
        const bool noFile = what == Fault::ReadOnlyFolderNoFile || what == Fault::SizeLimitNoFile;
        QCOMPARE(dictionaryLoads,
                 !(where == Target::Words && (what == Fault::FolderInPlace || noFile)));

        const auto body = [&]() -> QStringList {
            QStringList seen;
            if (where == Target::Words) {
                seen << QStringLiteral("started=%1")
                            .arg(int(f.start(Level::Easy, QStringLiteral("порт")) ==
                                     StartOutcome::Started));
                f.say(QStringLiteral("тор"));
                seen << QStringLiteral("question=%1").arg(int(f.display.questionShown));
                f.resetRecording();
                if (what == Fault::SizeLimit || what == Fault::SizeLimitNoFile)
                    withSizeLimit(path, 2, [&] { f.answerYes(); });
                else
                    f.answerYes();
                seen << QStringLiteral("messages=") + f.display.messages.join(u'|')
                     << QStringLiteral("open=%1").arg(int(f.display.questionShown))
                     << QStringLiteral("score=") + f.display.playerScore
                     << QStringLiteral("list1=") + f.display.playerWords.join(u',');
                if (f.display.questionShown)
                    f.game->answerNo();
                f.say(dictionaryLoads ? QStringLiteral("от") : QStringLiteral("тор"));
                if (f.display.questionShown)
                    f.game->answerNo();
                f.game->pass();
                seen << QStringLiteral("after=") + f.display.playerWords.join(u',') + u'/' +
                            f.display.computerWords.join(u',') + u'/' + f.display.status;
            } else {
                f.display.answers << true;
                StartOutcome outcome = StartOutcome::Refused;
                if (what == Fault::SizeLimit || what == Fault::SizeLimitNoFile)
                    withSizeLimit(path, 3, [&] {
                        outcome = f.start(Level::Easy, QStringLiteral("колобок"));
                    });
                else
                    outcome = f.start(Level::Easy, QStringLiteral("колобок"));
                seen << QStringLiteral("started=%1").arg(int(outcome == StartOutcome::Started))
                     << QStringLiteral("messages=") + f.display.messages.join(u'|')
                     << QStringLiteral("mainword=") + f.display.mainWord;
                if (outcome == StartOutcome::Refused) {
                    f.resetRecording();
                    const bool again =
                        f.start(Level::Easy, QStringLiteral("порт")) == StartOutcome::Started;
                    f.say(QStringLiteral("рот"));
                    seen << QStringLiteral("after=%1/").arg(int(again)) +
                                f.display.playerWords.join(u',') + u'/' +
                                f.display.computerWords.join(u',');
                }
            }
            return seen;
        };

        QStringList lines;
        if (needsPermissions(what)) {
            QStringList out;
            RUN_UNPRIVILEGED(out, body);
            lines = out;
        } else {
            lines = body();
        }
        undo(f);
        const QMap<QString, QString> seen = parse(lines);

        const bool fails = !says.isEmpty();
        const QByteArray added =
            DataFile::encode(where == Target::Words ? QStringLiteral("тор")
                                                    : QStringLiteral("колобок")) +
            "\r\n";
        if (what == Fault::FolderInPlace) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(f.readBytes(fileName(where) + QStringLiteral("/keep")), QByteArray("keep"));
        } else if (noFile) {
            QVERIFY(!QFile::exists(path));
        } else {
            QCOMPARE(f.readBytes(fileName(where)), fails ? before : before + added);
        }
        QCOMPARE(folderEntries(f), entriesBefore);

        const QString messages = seen.value(QStringLiteral("messages"));
        if (fails) {
            // One box that names the file and says why; a folder in place of
            // mwords.dat is already met when the list is read.
            QVERIFY2(messages.startsWith(QStringLiteral("Не удалось ")) &&
                         messages.contains(fileName(where) + QStringLiteral(": ") + says) &&
                         !messages.contains(u'|'),
                     qPrintable(messages));
        } else {
            QVERIFY2(messages.isEmpty(), qPrintable(messages));
        }

        if (where == Target::Words) {
            QCOMPARE(seen.value(QStringLiteral("started")), QStringLiteral("1"));
            QCOMPARE(seen.value(QStringLiteral("question")), QStringLiteral("1"));
            QCOMPARE(seen.value(QStringLiteral("open")),
                     fails ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(seen.value(QStringLiteral("score")),
                     fails ? QStringLiteral("Очки: 0") : QStringLiteral("Очки:  3"));
            QCOMPARE(seen.value(QStringLiteral("list1")),
                     fails ? QString() : QStringLiteral("тор"));
            // Play goes on: a known word is scored and answered, and a pass
            // is answered or ends the game.
            QString after;
            if (!dictionaryLoads)
                after = QStringLiteral("//ИГРА ОКОНЧЕНА!");
            else if (fails)
                after = QStringLiteral("от/рот,топ/Ваш ход...");
            else
                after = QStringLiteral("тор,от/рот,топ,по/Ваш ход...");
            QCOMPARE(seen.value(QStringLiteral("after")), after);
        } else {
            QCOMPARE(seen.value(QStringLiteral("started")),
                     fails ? QStringLiteral("0") : QStringLiteral("1"));
            // Without a readable list no main word can be taken from it; with
            // one, a word already there starts the game.
            const bool listGone = noFile || what == Fault::FolderInPlace;
            if (fails)
                QCOMPARE(seen.value(QStringLiteral("after")),
                         listGone ? QStringLiteral("0//") : QStringLiteral("1/рот/топ"));
            else
                QCOMPARE(seen.value(QStringLiteral("mainword")), QStringLiteral("КОЛОБОК"));
        }
    }

    // After a write stopped by the size limit, the same word is written whole
    // once the limit is gone: nothing of the cut line is left in between.
    void cutLineIsGoneBeforeTheNextWrite()
    {
        DiskGameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        const QString path = f.path(QStringLiteral("words.dat"));
        const QByteArray before = f.readBytes(QStringLiteral("words.dat"));
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.say(QStringLiteral("тор"));
        for (const qint64 extra : {0, 1, 2, 4}) {
            f.resetRecording();
            withSizeLimit(path, extra, [&] { f.answerYes(); });
            QCOMPARE(f.display.messages.size(), 1);
            QCOMPARE(f.readBytes(QStringLiteral("words.dat")), before);
        }
        f.resetRecording();
        f.answerYes();
        QVERIFY(f.display.messages.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")),
                 before + DataFile::encode(QStringLiteral("тор")) + "\r\n");
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("тор")});
        Dictionary reloaded;
        QVERIFY(DictionaryFile::load(reloaded, path).ok);
        QCOMPARE(reloaded.totalCount(), kWords.size() + 1);
    }
};

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_write_faults.moc"
