// The records.dat rewrite at the end of a game, reached as a player reaches
// it (a won game, then a pass the computer cannot answer), against the faults
// of a desktop. Each failure is told in Russian, the board keeps its old
// bytes, and the next game starts as usual.
#include "FixtureFiles.h"
#include "FolderLock.h"
#include "GameFixture.h"
#include "HonourBoardListener.h"
#include "RecordStep.h"
#include "RecordsFile.h"
#include "Unprivileged.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>

namespace {

enum class Fault {
    None,
    Missing,              // no records.dat: the delivered board is written
    ReadOnlyFile,         // records.dat may not be written
    ReadOnlyFolder,       // no temporary board can be made
    ReadOnlyFolderNoFile, // neither
    FolderInPlace,        // a folder named records.dat
    TempNameIsAFolder,    // a folder of the old temporary name, records1.dat
    SizeLimit,            // the new board does not fit the size limit
};

QByteArray boardBytes()
{
    QByteArray bytes;
    for (int level = 1; level <= 3; ++level) {
        for (int row = 0; row < 10; ++row)
            bytes += DataFile::encode(QStringLiteral("%1,0,,\r\n").arg(level));
    }
    return bytes;
}

// What the folder holds besides its lock file, which is the folder's own
// from the first write on.
QStringList folderEntries(const QString &path)
{
    QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    entries.removeAll(FolderLock::fileName());
    return entries;
}

} // namespace

class TestRecordFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // records.dat swapped for a link while the name box is open: the commit
    // looks at the file again, refuses a link out of the folder (or one
    // leading nowhere), leaves the link as it is and writes nowhere.
    void boardSwappedForALinkWhileTheNameIsTyped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file out of the folder") << "outside";
        QTest::newRow("a link to a file of another folder of the player's") << "sibling";
        QTest::newRow("a dangling link") << "dangling";
    }
    void boardSwappedForALinkWhileTheNameIsTyped()
    {
        QFETCH(QString, kind);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.filePath(QStringLiteral("game"));
        const QString outside = root.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(outside));
        const QString board = QDir(folder).filePath(QStringLiteral("records.dat"));
        const QString target =
            QDir(outside).filePath(kind == QLatin1String("sibling") ? QStringLiteral("records.dat")
                                                                    : QStringLiteral(".profile"));
        writeAll(board, boardBytes());

        RecordStep step(folder);
        const RecordStep::Outcome asked = step.begin(1, 5, QStringLiteral("порт"));
        QCOMPARE(asked.kind, RecordStep::Outcome::Kind::NeedsName);

        // Meanwhile: the board moved away, a link in its place.
        const QByteArray targetBytes("export PATH=/usr/bin\n");
        if (kind != QLatin1String("dangling"))
            writeAll(target, targetBytes);
        QVERIFY(QFile::remove(board));
        QVERIFY(QFile::link(target, board));

        const RecordStep::Outcome entered = step.enterName(QStringLiteral("Вася"));
        QCOMPARE(entered.kind, RecordStep::Outcome::Kind::Failed);
        QVERIFY2(entered.text.contains(QStringLiteral("records.dat")), qPrintable(entered.text));
        QVERIFY(QFileInfo(board).isSymLink());
        QCOMPARE(QFileInfo(board).symLinkTarget(), target);
        if (kind == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(readAll(target), targetBytes);
        // No temporary board is left behind either (a dangling link counts
        // as a system entry).
        QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot);
        left.removeAll(FolderLock::fileName());
        QCOMPARE(left, QStringList{QStringLiteral("records.dat")});
        QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden).size(),
                 kind == QLatin1String("dangling") ? 0 : 1);
    }

    void gameEnd_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("says"); // empty: the record is entered
        QTest::addColumn<bool>("asked");   // whether the name box opened
        QTest::newRow("well-formed board") << int(Fault::None) << QString() << true;
        QTest::newRow("missing board") << int(Fault::Missing) << QString() << true;
        QTest::newRow("read-only board")
            << int(Fault::ReadOnlyFile)
            << QStringLiteral("Не удалось записать файл records.dat: нет прав доступа.") << false;
        QTest::newRow("read-only folder")
            << int(Fault::ReadOnlyFolder)
            << QStringLiteral(
                   "Не удалось создать временный файл для records.dat: нет прав доступа.")
            << false;
        QTest::newRow("read-only folder, no board")
            << int(Fault::ReadOnlyFolderNoFile)
            << QStringLiteral(
                   "Не удалось создать временный файл для records.dat: нет прав доступа.")
            << false;
        QTest::newRow("folder in place of the board")
            << int(Fault::FolderInPlace)
            << QStringLiteral(
                   "Не удалось прочитать файл records.dat: на месте файла находится папка.")
            << false;
        QTest::newRow("folder of the old temporary name")
            << int(Fault::TempNameIsAFolder) << QString() << true;
        // The disk space is reserved before the name is asked.
        QTest::newRow("file size limit")
            << int(Fault::SizeLimit)
            << QStringLiteral(
                   "Не удалось записать файл records.dat: превышен допустимый размер файла.")
            << false;
    }

    void gameEnd()
    {
        QFETCH(int, fault);
        QFETCH(QString, says);
        QFETCH(bool, asked);
        const auto what = Fault(fault);

        // The player says the one word; the computer has none, so a pass
        // ends the game 3 to 0, which beats every margin of 0.
        DiskGameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        // The honour board listens as in the window, which asks for the name
        // once the game's call has returned.
        std::optional<RecordStep::Outcome> reported;
        HonourBoardListener honourBoard(
            f.game->folders(), [&reported](const RecordStep::Outcome &o) { reported = o; });
        f.game->addGameEndListener(&honourBoard);
        const auto answerAfterTheCall = [&] {
            if (!reported)
                return;
            RecordStep::Outcome outcome = *std::exchange(reported, std::nullopt);
            if (outcome.kind == RecordStep::Outcome::Kind::NeedsName)
                outcome =
                    honourBoard.enterRecordName(f.display.askName(outcome.text, outcome.title));
            RecordsFile::answer(f.display, outcome);
        };
        const QString folder = f.dir.path();
        const QString board = f.path(QStringLiteral("records.dat"));
        const QByteArray nativeFolder = QFile::encodeName(folder);
        const QByteArray nativeBoard = QFile::encodeName(board);
        const bool root = ::geteuid() == 0;
        if (what != Fault::Missing && what != Fault::ReadOnlyFolderNoFile &&
            what != Fault::FolderInPlace)
            f.writeBytes(QStringLiteral("records.dat"), boardBytes());
        for (const char *name : {"words.dat", "mwords.dat", "records.dat"})
            ::chmod(QFile::encodeName(f.path(QString::fromLatin1(name))).constData(), 0644);
        switch (what) {
        case Fault::None:
        case Fault::Missing:
        case Fault::SizeLimit:
            break;
        case Fault::ReadOnlyFile:
            // Under root the body runs as nobody: a folder it may write, a
            // board owned by root.
            QVERIFY(
                root ? ::chmod(nativeFolder, 0755) == 0 &&
                           ::chown(nativeFolder, Unprivileged::kNobody, Unprivileged::kNogroup) == 0
                     : ::chmod(nativeBoard, 0444) == 0);
            break;
        case Fault::ReadOnlyFolder:
            if (root)
                QCOMPARE(::chown(nativeBoard, Unprivileged::kNobody, Unprivileged::kNogroup), 0);
            QCOMPARE(::chmod(nativeFolder, root ? 0755 : 0555), 0);
            break;
        case Fault::ReadOnlyFolderNoFile:
            QCOMPARE(::chmod(nativeFolder, root ? 0755 : 0555), 0);
            break;
        case Fault::FolderInPlace:
            QVERIFY(QDir(folder).mkdir(QStringLiteral("records.dat")));
            break;
        case Fault::TempNameIsAFolder:
            QVERIFY(QDir(folder).mkdir(QStringLiteral("records1.dat")));
            break;
        }
        const QByteArray before = f.readBytes(QStringLiteral("records.dat"));
        QStringList entriesBefore = folderEntries(folder);

        const auto body = [&]() -> QStringList {
            f.display.inputs << QStringLiteral("Вася");
            QStringList seen;
            if (f.start(Level::Easy, QStringLiteral("порт")) != StartOutcome::Started)
                return {QStringLiteral("no start")};
            f.say(QStringLiteral("рот"));
            if (what == Fault::SizeLimit) {
                rlimit was{};
                ::getrlimit(RLIMIT_FSIZE, &was);
                const auto handler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = was;
                small.rlim_cur = 100; // the board is 180 bytes
                ::setrlimit(RLIMIT_FSIZE, &small);
                f.game->pass();
                answerAfterTheCall();
                ::setrlimit(RLIMIT_FSIZE, &was);
                std::signal(SIGXFSZ, handler);
            } else {
                f.game->pass();
                answerAfterTheCall();
            }
            seen << QStringLiteral("over=%1").arg(int(!f.game->state().gameOn))
                 << QStringLiteral("result=") + f.display.mainWord
                 << QStringLiteral("messages=") + f.display.messages.join(u'|')
                 << QStringLiteral("prompts=%1").arg(f.display.prompts.size())
                 << QStringLiteral("board=%1").arg(f.display.honourBoardShown);
            // The next game starts and plays as usual.
            f.resetRecording();
            const bool again =
                f.start(Level::Easy, QStringLiteral("порт")) == StartOutcome::Started;
            f.say(QStringLiteral("рот"));
            seen << QStringLiteral("again=%1/").arg(int(again)) + f.display.playerWords.join(u',');
            return seen;
        };
        QStringList lines;
        const bool permissions = what == Fault::ReadOnlyFile || what == Fault::ReadOnlyFolder ||
                                 what == Fault::ReadOnlyFolderNoFile;
        if (permissions) {
            QStringList out;
            RUN_UNPRIVILEGED(out, body);
            lines = out;
        } else {
            lines = body();
        }
        ::chmod(nativeFolder, 0700);
        ::chown(nativeFolder, ::geteuid(), ::getegid());

        QMap<QString, QString> seen;
        for (const QString &line : std::as_const(lines))
            seen.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        QCOMPARE(seen.value(QStringLiteral("over")), QStringLiteral("1"));
        QCOMPARE(seen.value(QStringLiteral("result")), QStringLiteral("ПОБЕДИЛИ ВЫ!"));
        QCOMPARE(seen.value(QStringLiteral("prompts")),
                 asked ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(seen.value(QStringLiteral("again")), QStringLiteral("1/рот"));

        const bool entered = says.isEmpty();
        if (entered) {
            QCOMPARE(seen.value(QStringLiteral("messages")), QString());
            QCOMPARE(seen.value(QStringLiteral("board")), QStringLiteral("1"));
            QByteArray expected = boardBytes();
            expected.replace(0, 7, DataFile::encode(QStringLiteral("1,3,ПОРТ,Вася\r\n")));
            QCOMPARE(f.readBytes(QStringLiteral("records.dat")), expected);
            if (what == Fault::Missing)
                entriesBefore << QStringLiteral("records.dat");
        } else {
            QCOMPARE(seen.value(QStringLiteral("messages")),
                     says + QStringLiteral("\nТаблица рекордов осталась прежней, результат не "
                                           "записан."));
            QCOMPARE(seen.value(QStringLiteral("board")), QStringLiteral("0"));
            QCOMPARE(f.readBytes(QStringLiteral("records.dat")), before);
        }
        entriesBefore.sort();
        QCOMPARE(folderEntries(folder), entriesBefore);
    }

    // The new board keeps the old one's permissions: a board kept private
    // does not become readable by others through an update.
    void rewriteKeepsThePermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("records.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(boardBytes());
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 2, 5, QStringLiteral("КОТ"));
        QCOMPARE(display.honourBoardShown, 1);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(RecordsFile::read(path).at(10).name, QStringLiteral("Вася"));
    }
};

QTEST_GUILESS_MAIN(TestRecordFaults)
#include "tst_record_faults.moc"
