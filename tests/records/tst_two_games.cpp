// Two games started from one menu entry share the player's folder. Each runs
// here as a process of its own (game_process), so that the lock, the kills
// and the timing are those of two real games.
#include "DataFile.h"
#include "Dictionary.h"
#include "FixtureFiles.h"
#include "FolderLock.h"
#include "OwnWords.h"
#include "RecordStep.h"
#include "RecordingDisplay.h"
#include "RecordsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A game in a process of its own, and what it has printed so far.
struct Game {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QStringList lines;

    explicit Game(const QStringList &args)
    {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KRONSLOV_GAME_PROCESS), args);
    }

    // Reads until the game prints `line`; false when it ends first or takes
    // more than half a minute.
    bool waitFor(const QString &line)
    {
        QElapsedTimer clock;
        clock.start();
        while (!lines.contains(line)) {
            if (process->canReadLine()) {
                lines << QString::fromUtf8(process->readLine()).chopped(1);
                continue;
            }
            if (clock.hasExpired(30000))
                return false;
            if (process->state() == QProcess::NotRunning) {
                // What it printed before it ended may still be unread.
                if (!process->canReadLine())
                    return false;
                continue;
            }
            process->waitForReadyRead(100);
        }
        return true;
    }

    void answer(const QString &name)
    {
        process->write((name + u'\n').toUtf8());
        process->closeWriteChannel();
    }

    // A line typed into the box open now, which stays the game's.
    void type(const QString &line)
    {
        process->write((line + u'\n').toUtf8());
        process->waitForBytesWritten(30000);
    }

    // The game ends; what it printed, but the last "done".
    QStringList finish()
    {
        if (!waitFor(QStringLiteral("done")))
            return QStringList{QStringLiteral("<no end>")} + lines;
        process->waitForFinished(30000);
        QStringList shown = lines;
        shown.removeAll(QStringLiteral("done"));
        return shown;
    }

    void kill()
    {
        process->kill();
        process->waitForFinished(30000);
    }
};

QStringList recordArgs(const QString &folder, int margin, const QString &word)
{
    return {QStringLiteral("record"), folder, QStringLiteral("1"), QString::number(margin), word};
}

// Eight results of the easy level and two of its delivered empty rows, and
// full boards of the other levels: a record of the easy level takes an
// empty row, and two take both, without pushing any result out.
QStringList earlierLines()
{
    QStringList lines;
    for (int row = 0; row < 8; ++row)
        lines << QStringLiteral("1,%1,СЛОВО%2,Игрок %2").arg(10 - row).arg(row);
    lines << QStringLiteral("1,0,,") << QStringLiteral("1,0,,");
    for (int level = 2; level <= 3; ++level) {
        for (int row = 0; row < 10; ++row)
            lines << QStringLiteral("%1,%2,СЛОН%3,Петя %3").arg(level).arg(20 - row).arg(row);
    }
    return lines;
}

QByteArray fileOf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += DataFile::encode(line) + "\r\n";
    return bytes;
}

QStringList linesOf(const QString &path)
{
    QStringList lines = DataFile::decode(readAll(path)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList tempFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("records1.dat*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

class TestTwoGames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both games reach the name box on the same board. Whoever answers
    // first takes the first empty row; the other, reading the board again,
    // takes the next one. A game killed with its box open writes nothing
    // and costs nothing; its temporary file goes with the next record.
    void recordStepsInterleaved_data()
    {
        QTest::addColumn<bool>("firstAnswersFirst");
        QTest::addColumn<int>("killed"); // 0 none, 1 the first asked, 2 the second
        QTest::newRow("first asked answers first") << true << 0;
        QTest::newRow("second asked answers first") << false << 0;
        QTest::newRow("first asked killed, then the second answers") << false << 1;
        QTest::newRow("second asked killed, then the first answers") << true << 2;
    }

    void recordStepsInterleaved()
    {
        QFETCH(bool, firstAnswersFirst);
        QFETCH(int, killed);
        QTemporaryDir dir;
        const QString board = dir.filePath(QStringLiteral("records.dat"));
        writeAll(board, fileOf(earlierLines()));

        Game first(recordArgs(dir.path(), 20, QStringLiteral("ПОРТ")));
        QVERIFY2(first.waitFor(QStringLiteral("asked")), qPrintable(first.lines.join(u'|')));
        Game second(recordArgs(dir.path(), 30, QStringLiteral("СЛОН")));
        QVERIFY2(second.waitFor(QStringLiteral("asked")), qPrintable(second.lines.join(u'|')));
        // Two boxes open, and the board as it was.
        QCOMPARE(readAll(board), fileOf(earlierLines()));

        if (killed == 1)
            first.kill();
        if (killed == 2)
            second.kill();
        Game *answering[2] = {&first, &second};
        if (!firstAnswersFirst)
            std::swap(answering[0], answering[1]);
        const QString names[2] = {QStringLiteral("Вася"), QStringLiteral("Оля")};
        QStringList expected = earlierLines();
        int turn = 0;
        for (Game *game : answering) {
            if ((killed == 1 && game == &first) || (killed == 2 && game == &second))
                continue;
            game->answer(names[turn]);
            QCOMPARE(game->finish(),
                     (QStringList{QStringLiteral("asked"), QStringLiteral("board")}));
            const QString line =
                game == &first ? QStringLiteral("1,20,ПОРТ,") : QStringLiteral("1,30,СЛОН,");
            expected[expected.indexOf(QStringLiteral("1,0,,"))] = line + names[turn];
            QCOMPARE(linesOf(board), expected);
            ++turn;
        }
        // Every earlier row is there byte for byte, with each record entered.
        QCOMPARE(readAll(board), fileOf(expected));

        // A killed game's temporary file is nobody's: the next record step
        // removes it. The survivors' are gone already.
        QCOMPARE(tempFiles(dir.path()).size(), killed == 0 ? 0 : 1);
        Game third(recordArgs(dir.path(), 40, QStringLiteral("КОТ")));
        QVERIFY(third.waitFor(QStringLiteral("asked")));
        third.answer(QStringLiteral("Петя"));
        QCOMPARE(third.finish(), (QStringList{QStringLiteral("asked"), QStringLiteral("board")}));
        QCOMPARE(tempFiles(dir.path()), QStringList());
        const QStringList after = linesOf(board);
        QCOMPARE(after.size(), 30);
        QVERIFY(after.contains(QStringLiteral("1,40,КОТ,Петя")));
    }

    // While one game waited for its name, the other filled the board with
    // better results: the first is told and writes nothing.
    void aResultOvertakenMeanwhileIsToldAndNotWritten()
    {
        QTemporaryDir dir;
        const QString board = dir.filePath(QStringLiteral("records.dat"));
        QStringList lines;
        for (int row = 0; row < 10; ++row)
            lines << QStringLiteral("1,%1,СЛОВО%1,").arg(10 - row);
        writeAll(board, fileOf(lines));

        Game slow(recordArgs(dir.path(), 2, QStringLiteral("ПОРТ")));
        QVERIFY(slow.waitFor(QStringLiteral("asked")));
        Game quick(recordArgs(dir.path(), 50, QStringLiteral("СЛОН")));
        QVERIFY(quick.waitFor(QStringLiteral("asked")));
        quick.answer(QStringLiteral("Оля"));
        QCOMPARE(quick.finish(), (QStringList{QStringLiteral("asked"), QStringLiteral("board")}));
        const QByteArray afterQuick = readAll(board);

        slow.answer(QStringLiteral("Вася"));
        const QStringList shown = slow.finish();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QStringLiteral("asked"));
        QVERIFY2(shown[1].startsWith(QStringLiteral("message:Пока вы вводили имя")),
                 qPrintable(shown[1]));
        QCOMPARE(readAll(board), afterQuick);
        QCOMPARE(tempFiles(dir.path()), QStringList());
    }

    // A box left open in one game holds no lock: while its name box or its
    // message box is open, the other game's Yes, record and removal each go
    // through at once (a held lock would fail them after its 3 s wait), and
    // every record written is kept.
    void aBoxLeftOpenLocksNobodyOut_data()
    {
        QTest::addColumn<bool>("atMessage"); // else stopped at the name box
        QTest::newRow("name box") << false;
        QTest::newRow("message box") << true;
    }

    void aBoxLeftOpenLocksNobodyOut()
    {
        QFETCH(bool, atMessage);
        QTemporaryDir dir;
        const QString board = dir.filePath(QStringLiteral("records.dat"));
        const QString words = dir.filePath(QStringLiteral("words.dat"));
        const QString delivered = dir.filePath(QStringLiteral("share/words.dat"));
        writeAll(board, fileOf(earlierLines()));
        writeAll(words, DataFile::encode(QStringLiteral("кот\r\nрот\r\nсорт\r\n")));
        writeAll(delivered, DataFile::encode(QStringLiteral("кот\r\n")));
        QStringList expected = earlierLines();
        const auto enterHere = [&](int margin, const QString &word, const QString &name) {
            RecordingDisplay display;
            display.inputs << name;
            RecordsFile::enterRecord(dir.path(), display, 1, margin, word);
            QCOMPARE(display.messages, QStringList());
            QCOMPARE(display.honourBoardShown, 1);
        };

        // The other game waits at its name box; at the message box, once two
        // better results have taken the empty rows its result was to have.
        QStringList args = recordArgs(dir.path(), atMessage ? 1 : 20, QStringLiteral("ПОРТ"));
        if (atMessage)
            args << QStringLiteral("boxes-stay");
        Game other(args);
        QVERIFY2(other.waitFor(QStringLiteral("asked")), qPrintable(other.lines.join(u'|')));
        if (atMessage) {
            enterHere(30, QStringLiteral("ТРОС"), QStringLiteral("Петя"));
            enterHere(31, QStringLiteral("СОРТ"), QStringLiteral("Петя"));
            expected[expected.indexOf(QStringLiteral("1,0,,"))] = QStringLiteral("1,30,ТРОС,Петя");
            expected[expected.indexOf(QStringLiteral("1,0,,"))] = QStringLiteral("1,31,СОРТ,Петя");
            other.type(QStringLiteral("Вася"));
            QVERIFY2(other.waitFor(QStringLiteral("message:Пока вы вводили имя, другая игра "
                                                  "записала в таблицу рекордов лучшие "
                                                  "результаты, и ваш в неё уже не проходит.")),
                     qPrintable(other.lines.join(u'|')));
        }

        // The lock is free at this moment: taken without waiting at all.
        const auto lockIsFree = [&] { return FolderLock(dir.path(), 0).acquired(); };
        QVERIFY(lockIsFree());
        const DataFile::WriteResult added = DataFile::appendLine(words, QStringLiteral("слон"));
        QVERIFY2(added.ok, qPrintable(added.error));

        QVERIFY(lockIsFree());
        enterHere(40, QStringLiteral("СЛОН"), QStringLiteral("Оля"));
        // The lowest result of the level, or an empty row, makes room for it.
        const qsizetype room = atMessage ? expected.indexOf(QStringLiteral("1,3,СЛОВО7,Игрок 7"))
                                         : expected.indexOf(QStringLiteral("1,0,,"));
        expected[room] = QStringLiteral("1,40,СЛОН,Оля");

        QVERIFY(lockIsFree());
        const OwnWords::RemoveResult removed =
            OwnWords::remove(words, delivered, QStringLiteral("рот"));
        QVERIFY2(removed.ok, qPrintable(removed.error));
        QCOMPARE(linesOf(words), (QStringList{QStringLiteral("кот"), QStringLiteral("сорт"),
                                              QStringLiteral("слон")}));

        // The box closes; the other game's record goes where the board has room now.
        other.answer(QStringLiteral("Вася"));
        const QStringList shown = other.finish();
        if (atMessage) {
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown[0], QStringLiteral("asked"));
            QVERIFY(shown[1].startsWith(QStringLiteral("message:Пока вы вводили имя")));
        } else {
            QCOMPARE(shown, (QStringList{QStringLiteral("asked"), QStringLiteral("board")}));
            expected[expected.indexOf(QStringLiteral("1,0,,"))] = QStringLiteral("1,20,ПОРТ,Вася");
        }
        QCOMPARE(linesOf(board), expected);
        QCOMPARE(tempFiles(dir.path()), QStringList());
    }

    // Two games add words at the same moment: every word is in the file
    // once, as a line of its own.
    void appendsAtOnce()
    {
        QTemporaryDir dir;
        const QString words = dir.filePath(QStringLiteral("words.dat"));
        writeAll(words, DataFile::encode(QStringLiteral("кот\r\nпорт\r\n")));
        constexpr int kEach = 400;
        Game one({QStringLiteral("append"), words, QStringLiteral("кот"), QString::number(kEach)});
        Game two({QStringLiteral("append"), words, QStringLiteral("рот"), QString::number(kEach)});
        QCOMPARE(one.finish(), QStringList());
        QCOMPARE(two.finish(), QStringList());

        const QByteArray bytes = readAll(words);
        QCOMPARE(bytes.count("\r\n"), 2 + 2 * kEach);
        QCOMPARE(bytes.count('\n'), 2 + 2 * kEach);
        const QStringList lines = linesOf(words);
        QSet<QString> expected{QStringLiteral("кот"), QStringLiteral("порт")};
        for (int i = 1; i <= kEach; ++i)
            expected << QStringLiteral("кот%1").arg(i) << QStringLiteral("рот%1").arg(i);
        QCOMPARE(lines.size(), expected.size());
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()), expected);
        // Each game's words in its own order.
        QVERIFY(lines.indexOf(QStringLiteral("кот1")) < lines.indexOf(QStringLiteral("кот400")));
    }

    // The name typed is written under the lock, with the board read again:
    // while another game holds it, the record is told as not written and the
    // board is left as the other game leaves it; once the lock is free, a
    // record goes in.
    void nameWrittenOnlyUnderTheLock()
    {
        QTemporaryDir dir;
        const QString board = dir.filePath(QStringLiteral("records.dat"));
        writeAll(board, fileOf(earlierLines()));
        RecordStep step(dir.path());
        QCOMPARE(step.begin(1, 20, QStringLiteral("ПОРТ")).kind,
                 RecordStep::Outcome::Kind::NeedsName);
        Game holder({QStringLiteral("hold"), dir.path()});
        QVERIFY(holder.waitFor(QStringLiteral("held")));
        const RecordStep::Outcome late = step.enterName(QStringLiteral("Вася"));
        QCOMPARE(late.kind, RecordStep::Outcome::Kind::Failed);
        QVERIFY2(late.text.contains(QStringLiteral("заняты другой запущенной игрой")),
                 qPrintable(late.text));
        QCOMPARE(readAll(board), fileOf(earlierLines()));
        QCOMPARE(tempFiles(dir.path()), QStringList());
        holder.kill();

        RecordStep again(dir.path());
        QCOMPARE(again.begin(1, 20, QStringLiteral("ПОРТ")).kind,
                 RecordStep::Outcome::Kind::NeedsName);
        QCOMPARE(again.enterName(QStringLiteral("Вася")).kind, RecordStep::Outcome::Kind::Entered);
        QVERIFY(linesOf(board).contains(QStringLiteral("1,20,ПОРТ,Вася")));
    }

    // A game that cannot have the lock in time says so, asks nothing and
    // writes nothing; once the holder is gone, even by a kill, the lock is
    // free at once.
    void lockHeldElsewhere()
    {
        QTemporaryDir dir;
        const QString words = dir.filePath(QStringLiteral("words.dat"));
        const QString board = dir.filePath(QStringLiteral("records.dat"));
        writeAll(words, DataFile::encode(QStringLiteral("кот\r\n")));
        writeAll(board, fileOf(earlierLines()));
        Game holder({QStringLiteral("hold"), dir.path()});
        QVERIFY(holder.waitFor(QStringLiteral("held")));

        {
            const FolderLock lock(dir.path(), 200);
            QVERIFY(!lock.acquired());
            QVERIFY2(lock.reason().contains(QStringLiteral("другой запущенной игрой")),
                     qPrintable(lock.reason()));
        }
        const DataFile::WriteResult added = DataFile::appendLine(words, QStringLiteral("рот"));
        QVERIFY(!added.ok);
        QCOMPARE(added.error, QStringLiteral("Не удалось записать файл words.dat: файлы игры "
                                             "заняты другой запущенной игрой; попробуйте ещё "
                                             "раз чуть позже"));
        QCOMPARE(readAll(words), DataFile::encode(QStringLiteral("кот\r\n")));

        Game late(recordArgs(dir.path(), 20, QStringLiteral("ПОРТ")));
        const QString shown = late.finish().join(u'\n');
        QCOMPARE(shown, QStringLiteral("message:Не удалось записать файл records.dat: файлы игры "
                                       "заняты другой запущенной игрой; попробуйте ещё раз чуть "
                                       "позже.\nТаблица рекордов осталась прежней, результат не "
                                       "записан."));
        QCOMPARE(readAll(board), fileOf(earlierLines()));

        holder.kill();
        // Taken without waiting at all: nothing of the killed game holds it.
        const FolderLock lock(dir.path(), 0);
        QVERIFY(lock.acquired());
    }
};

QTEST_GUILESS_MAIN(TestTwoGames)
#include "tst_two_games.moc"
