// Two games ending games into one history at once, and games killed in the
// middle of a write: real processes (history_process) on a real SQLite.
#include "DataFile.h"
#include "HistoryStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

// A game process and the lines it has printed so far.
struct Writer {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QStringList lines;

    explicit Writer(const QStringList &args)
    {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KRONSLOV_HISTORY_PROCESS), args);
    }

    Writer(const QString &folder, const QString &prefix, int count, qint64 fullAt = 0)
    {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{fullAt ? QStringLiteral("full") : QStringLiteral("record"), folder, prefix,
                         QString::number(count)};
        if (fullAt)
            args << QString::number(fullAt);
        process->start(QStringLiteral(KRONSLOV_HISTORY_PROCESS), args);
    }

    void readLines()
    {
        while (process->canReadLine())
            lines << QString::fromUtf8(process->readLine()).chopped(1);
    }

    // Reads until a line begins with `start`; false when the process ends
    // first or takes more than a minute.
    bool waitFor(const QString &start)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            readLines();
            for (const QString &line : std::as_const(lines))
                if (line.startsWith(start))
                    return true;
            if (clock.hasExpired(60000) || process->state() == QProcess::NotRunning)
                return false;
            process->waitForReadyRead(100);
        }
    }

    void kill()
    {
        process->kill();
        process->waitForFinished(30000);
        readLines();
    }

    // The main words it has said were committed.
    QStringList kept() const
    {
        QStringList words;
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("kept ")))
                words << line.mid(5);
        return words;
    }
};

QSet<QString> storedMainWords(const QString &folder)
{
    QSet<QString> words;
    HistoryStore store(folder, [](HistoryStore::Notice, const QString &text) {
        qWarning("told: %s", qPrintable(text));
    });
    for (const StoredGame &s : store.games())
        words.insert(s.game.mainWord);
    return words;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("fixture not written");
}

QString integrity(const QString &path)
{
    QString result;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                result = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

} // namespace

class TestHistoryProcesses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both keep every game: the busy timeout waits out the other's commit.
    void twoGamesAtOnce()
    {
        QTemporaryDir dir;
        constexpr int kEach = 150;
        Writer one(dir.path(), QStringLiteral("ОДИН"), kEach);
        Writer two(dir.path(), QStringLiteral("ДВА"), kEach);
        QVERIFY(one.waitFor(QStringLiteral("done")));
        QVERIFY(two.waitFor(QStringLiteral("done")));
        one.process->waitForFinished(30000);
        two.process->waitForFinished(30000);
        QVERIFY2(one.kept().size() == kEach, qPrintable(one.lines.mid(0, 3).join(u'|')));
        QVERIFY2(two.kept().size() == kEach, qPrintable(two.lines.mid(0, 3).join(u'|')));
        for (const Writer *w : {&one, &two})
            for (const QString &line : w->lines)
                QVERIFY2(!line.startsWith(QLatin1String("message:")), qPrintable(line));
        const QSet<QString> stored = storedMainWords(dir.path());
        QCOMPARE(stored.size(), 2 * kEach);
        for (int i = 1; i <= kEach; ++i) {
            QVERIFY(stored.contains(QStringLiteral("ОДИН%1").arg(i)));
            QVERIFY(stored.contains(QStringLiteral("ДВА%1").arg(i)));
        }
    }

    // Two games that end their first games at the same moment in a folder
    // without a history: one makes the file, the other waits for it, and
    // neither takes the other's half-made file for a foreign one.
    void twoGamesMakeTheFileAtOnce()
    {
        for (int round = 0; round < 40; ++round) {
            QTemporaryDir dir;
            Writer one(dir.path(), QStringLiteral("ОДИН"), 3);
            Writer two(dir.path(), QStringLiteral("ДВА"), 3);
            for (Writer *w : {&one, &two}) {
                QVERIFY(w->waitFor(QStringLiteral("done")));
                w->process->waitForFinished(30000);
                QVERIFY2(w->kept().size() == 3,
                         qPrintable(QStringLiteral("round %1: ").arg(round) + w->lines.join(u'|')));
            }
            QCOMPARE(storedMainWords(dir.path()).size(), 6);
            QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("history-*")}), QStringList());
        }
    }

    // A disk that fills up: the game goes on to its last game, says once
    // that the history is not kept, and the file holds every game it kept.
    void fullDisk()
    {
        QTemporaryDir dir;
        constexpr int kGames = 400;
        Writer w(dir.path(), QStringLiteral("ИГРА"), kGames, 256 * 1024);
        QVERIFY(w.waitFor(QStringLiteral("done")));
        QVERIFY(w.process->waitForFinished(30000));
        QCOMPARE(w.process->exitCode(), 0);
        QStringList told;
        for (const QString &line : std::as_const(w.lines))
            if (line.startsWith(QLatin1String("message:")))
                told << line;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith(QStringLiteral("message:Статистика игр не сохраняется")),
                 qPrintable(told[0]));
        // The reason and the file, in Russian; SQLite's words go to the log.
        QVERIFY2(told[0].contains(QStringLiteral("места на нём нет")), qPrintable(told[0]));
        QVERIFY2(told[0].contains(dir.filePath(HistoryStore::fileName())), qPrintable(told[0]));
        QVERIFY2(!told[0].contains(QLatin1String("disk")), qPrintable(told[0]));
        const QStringList kept = w.kept();
        QVERIFY2(kept.size() > 10 && kept.size() < kGames,
                 qPrintable(QString::number(kept.size())));
        const QSet<QString> stored = storedMainWords(dir.path());
        QVERIFY(stored.contains(QSet<QString>(kept.begin(), kept.end())));
        QCOMPARE(integrity(dir.filePath(HistoryStore::fileName())), QStringLiteral("ok"));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("history-*")}), QStringList());
    }

    // A game killed by its pid (SIGKILL) while it moves and keeps, at any
    // moment, is taken up by the next run exactly as it was kept last, and
    // is counted once: played out there, it is in the history once and
    // offered to no later run.
    void killedMidMoveTakenUpInTheNext()
    {
        // Every two and three letters of fifteen: thousands of moves a game.
        const QString letters = QStringLiteral("абвгдежзиклмноп");
        QByteArray words;
        for (QChar a : letters)
            for (QChar b : letters) {
                if (a == b)
                    continue;
                words += DataFile::encode(QString(a) + b) + "\r\n";
                for (QChar c : letters)
                    if (c != a && c != b)
                        words += DataFile::encode(QString(a) + b + c) + "\r\n";
            }
        QRandomGenerator random(31);
        for (int round = 0; round < 12; ++round) {
            QTemporaryDir dir;
            writeFile(dir.filePath(QStringLiteral("words.dat")), words);
            writeFile(dir.filePath(QStringLiteral("mwords.dat")),
                      DataFile::encode(letters) + "\r\n");
            QStringList said; // "WORDS DIGEST" of every game handed to the writer
            {
                Writer game({QStringLiteral("play"), dir.path(), letters});
                QVERIFY2(game.waitFor(QStringLiteral("kept 6 ")),
                         qPrintable(game.lines.join(u'|')));
                // Killed once the file holds a game, at a moment of its moves.
                for (;;) {
                    HistoryStore reader(dir.path(), {}, HistoryStore::Check::ReadOnly);
                    if (reader.kept().found == HistoryStore::KeptGame::Found::Kept)
                        break;
                    QVERIFY(game.process->state() == QProcess::Running);
                    game.process->waitForReadyRead(10);
                    game.readLines();
                }
                QElapsedTimer clock;
                clock.start();
                const qint64 wait = random.bounded(400);
                while (!clock.hasExpired(wait) && game.process->state() == QProcess::Running)
                    game.process->waitForReadyRead(10);
                const qint64 pid = game.process->processId();
                QVERIFY(pid > 0);
                QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
                QVERIFY(game.process->waitForFinished(30000));
                QCOMPARE(game.process->exitStatus(), QProcess::CrashExit);
                game.readLines();
                for (const QString &line : std::as_const(game.lines)) {
                    QVERIFY2(!line.startsWith(QLatin1String("message:")), qPrintable(line));
                    if (line.startsWith(QLatin1String("kept ")))
                        said << line.mid(5);
                }
            }
            QVERIFY(!said.isEmpty());
            QCOMPARE(integrity(dir.filePath(HistoryStore::fileName())), QStringLiteral("ok"));

            Writer next({QStringLiteral("resume"), dir.path()});
            QVERIFY2(next.waitFor(QStringLiteral("done")), qPrintable(next.lines.join(u'|')));
            QVERIFY(next.process->waitForFinished(30000));
            QCOMPARE(next.process->exitCode(), 0);
            const QString claimed = next.lines.filter(QStringLiteral("claimed ")).value(0).mid(8);
            QVERIFY2(said.contains(claimed), qPrintable(claimed));
            // The board holds the game as kept: the same text, every word in
            // its side's list.
            const QStringList resumed =
                next.lines.filter(QStringLiteral("resumed ")).value(0).mid(8).split(u' ');
            QCOMPARE(resumed.size(), 4);
            QCOMPARE(resumed[0] + u' ' + resumed[1], claimed);
            QCOMPARE(resumed[2].toInt() + resumed[3].toInt(), claimed.section(u' ', 0, 0).toInt());

            HistoryStore store(dir.path());
            const QList<StoredGame> games = store.games();
            QVERIFY(!games.isEmpty());
            const StoredGame &last = games.first();
            QCOMPARE(last.game.ending, GameEnding::Finished);
            QVERIFY(store.words(last.id).size() >= claimed.section(u' ', 0, 0).toInt());
            for (const StoredGame &g : games)
                QVERIFY(!g.game.cutShort());
            QCOMPARE(store.kept().found, HistoryStore::KeptGame::Found::None);
            store.close();

            Writer third({QStringLiteral("resume"), dir.path()});
            QVERIFY(third.waitFor(QStringLiteral("claimed")));
            QVERIFY(third.process->waitForFinished(30000));
            QCOMPARE(third.lines.filter(QStringLiteral("claimed ")), QStringList{"claimed none"});
        }
    }

    // A game killed at any moment of its writes leaves a file that opens
    // whole and holds every game it had committed; nothing is moved aside.
    void killedWhileWriting()
    {
        QTemporaryDir dir;
        constexpr int kKills = 300;
        QRandomGenerator random(22);
        QSet<QString> committed;
        for (int round = 0; round < kKills; ++round) {
            const QString prefix = QStringLiteral("И%1-").arg(round);
            Writer w(dir.path(), prefix, 1000000);
            QVERIFY2(w.waitFor(QStringLiteral("kept")), qPrintable(w.lines.join(u'|')));
            QThread::usleep(random.bounded(20000));
            w.kill();
            for (const QString &line : std::as_const(w.lines))
                QVERIFY2(!line.startsWith(QLatin1String("message:")), qPrintable(line));
            const QStringList kept = w.kept();
            committed.unite(QSet<QString>(kept.begin(), kept.end()));
            // Every tenth round the survivor's view is looked at whole.
            if (round % 10 == 9 || round == kKills - 1) {
                const QSet<QString> stored = storedMainWords(dir.path());
                QVERIFY2(stored.contains(committed),
                         qPrintable(QStringLiteral("round %1: %2 committed, %3 stored")
                                        .arg(round)
                                        .arg(committed.size())
                                        .arg(stored.size())));
                QCOMPARE(integrity(dir.filePath(HistoryStore::fileName())), QStringLiteral("ok"));
            }
        }
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("history-*")}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHistoryProcesses)
#include "tst_history_processes.moc"
