// history.sqlite under what another game, another user or the disk does to
// it: its write lock held, a read-only folder, another user's log, links,
// a statement failing half-way, two games of one day in two processes.
// Real SQLite files, real processes (history_process) and the user nobody.
#include "CountedDays.h"
#include "FixtureFiles.h"
#include "HistoryFixture.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "Unprivileged.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace HistoryFixture;

namespace {

struct Told {
    std::mutex mutex;
    QList<HistoryStore::Notice> notices;
    QStringList texts;
    HistoryStore::Tell tell()
    {
        return [this](HistoryStore::Notice notice, const QString &text) {
            const std::lock_guard lock(mutex);
            notices << notice;
            texts << text;
        };
    }
    QStringList all()
    {
        const std::lock_guard lock(mutex);
        return texts;
    }
};

// A connection of the test's own, as another game or program would have.
class Raw
{
public:
    explicit Raw(const QString &path, const QString &name = QStringLiteral("raw"))
        : m_name(name)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!m_db.open())
            qFatal("fixture database not opened");
    }
    ~Raw()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    bool exec(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return !q.lastError().isValid();
    }
    int count(const QString &sql)
    {
        QSqlQuery q(m_db);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

GameResult numbered(int n)
{
    GameResult g =
        game(n, Level::Easy, Strength::Strong, {QStringLiteral("кот")}, {QStringLiteral("нос")});
    g.mainWord = QStringLiteral("ИГРА%1").arg(n);
    return g;
}

QStringList mainWordsOldestFirst(const QList<StoredGame> &games)
{
    QStringList words;
    for (auto it = games.crbegin(); it != games.crend(); ++it)
        words << it->game.mainWord;
    return words;
}

// The texts a player must never see: SQLite's own.
void checkRussian(const QStringList &texts)
{
    for (const QString &text : texts) {
        for (const char *english :
             {"database", "attempt", "unable", "Parameter", "locked", "duplicate", "disk", "SQL"})
            QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
    }
}

// Another game holding the file's write lock, on a thread of its own,
// until release().
class LockHolder
{
public:
    explicit LockHolder(const QString &path)
        : m_thread([this, path] {
            Raw raw(path, QStringLiteral("holder"));
            bool held = raw.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                        raw.exec(QStringLiteral("INSERT INTO games (started_at, ended_at, level, "
                                                "strength, time_limit, main_word, player_score, "
                                                "computer_score, margin, ending) VALUES "
                                                "(0, 0, 1, 0, 0, 'ЧУЖАЯ', 0, 0, 0, 0)"));
            std::unique_lock lock(m_mutex);
            m_state = held ? State::Held : State::Failed;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_state == State::Releasing; });
            raw.exec(QStringLiteral("ROLLBACK"));
        })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != State::Starting; });
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool held()
    {
        const std::lock_guard lock(m_mutex);
        return m_state == State::Held;
    }
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_state = State::Releasing;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    enum class State { Starting, Held, Failed, Releasing };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Starting;
    std::thread m_thread;
};

// The second user's body and the game processes start in forked children,
// which ThreadSanitizer refuses to let start a thread once the test has had
// threads of its own.
#if defined(__SANITIZE_THREAD__)
#define skipUnderThreadSanitizer() QSKIP("a forked child under ThreadSanitizer")
#else
#define skipUnderThreadSanitizer() (void)0
#endif

} // namespace

class TestHistoryFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Another game holds the write lock past the wait when this run's first
    // game ends: that game is kept with the next, in order, and every later
    // game is kept; the player hears that it is kept later, not lost.
    // A game of the day whose day another game counted before it ended is
    // kept as a replay, and the player told so once; one started as a
    // replay is not told again.
    void replayAfterTheDayCountedToldOnce()
    {
        QTemporaryDir dir;
        const auto daily = [](int n, bool replay) {
            GameResult g = numbered(n);
            g.ending = GameEnding::Finished;
            g.dailyDate = QDate(2026, 3, 8);
            g.dailyReplay = replay;
            return g;
        };
        {
            HistoryStore other(dir.path());
            QVERIFY(other.record(daily(0, false)));
        }
        Told told;
        HistoryStore store(dir.path(), told.tell());
        QVERIFY(store.record(daily(1, true)));
        QVERIFY(told.all().isEmpty());
        QVERIFY(store.record(daily(2, false)));
        QVERIFY(store.record(daily(3, false)));
        QCOMPARE(told.all(), (QStringList{QStringLiteral(
                                 "Слово дня за 08.03.2026 уже зачтено: эта игра записана в "
                                 "статистику как повтор.")}));
        for (const StoredGame &s : store.games())
            QCOMPARE(s.game.dailyReplay, s.game.startedAt != daily(0, false).startedAt);
    }

    void blockedStartRetriedAtTheNextGame()
    {
        QTemporaryDir dir;
        {
            HistoryStore first(dir.path());
            QVERIFY(first.record(numbered(0)));
        }
        Told told;
        HistoryListener listener(dir.path(), told.tell());
        {
            LockHolder other(dir.filePath(HistoryStore::fileName()));
            QVERIFY(other.held());
            listener.gameEnded(numbered(1));
            listener.waitForWrites(); // given up after the busy wait
        }
        for (int n = 2; n <= 4; ++n)
            listener.gameEnded(numbered(n));
        listener.waitForWrites();
        QCOMPARE(mainWordsOldestFirst(HistoryStore(dir.path()).games()),
                 (QStringList{"ИГРА0", "ИГРА1", "ИГРА2", "ИГРА3", "ИГРА4"}));
        const QStringList texts = told.all();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(told.notices.first(), HistoryStore::Notice::Delayed);
        QVERIFY2(texts[0].contains(QStringLiteral("занят другой запущенной игрой")),
                 qPrintable(texts[0]));
        QVERIFY2(texts[0].contains(dir.filePath(HistoryStore::fileName())), qPrintable(texts[0]));
        QVERIFY(!texts[0].contains(QStringLiteral("не сохраняется")));
    }

    // The window's reads take no write lock: with another game in the
    // middle of a write, every game kept is shown, and nothing is told.
    void windowReadsWhileAnotherGameWrites()
    {
        QTemporaryDir dir;
        {
            HistoryStore writer(dir.path());
            for (int n = 0; n < 3; ++n)
                QVERIFY(writer.record(numbered(n)));
            GameResult daily = numbered(3);
            daily.dailyDate = QDate(2026, 3, 8);
            QVERIFY(writer.record(daily));
        }
        LockHolder other(dir.filePath(HistoryStore::fileName()));
        QVERIFY(other.held());
        Told told;
        HistoryStore window(dir.path(), told.tell(), HistoryStore::Check::Trusted);
        QCOMPARE(window.games().size(), 4);
        QCOMPARE(window.playerWords(), QStringList{"кот"});
        QVERIFY(window.dailyCounted(QDate(2026, 3, 8)));
        QCOMPARE(window.words(window.games().first().id).size(), 2);
        QVERIFY(!window.clear()); // the writer's alone
        QCOMPARE(told.all(), QStringList());
    }

    // Games in the file are shown in a read-only folder, and where another
    // user's game has its log open, to a player who may write neither.
    void readsWithoutWriteAccess_data()
    {
        QTest::addColumn<bool>("otherUsersLog");
        QTest::newRow("read-only folder") << false;
        QTest::newRow("another user's log") << true;
    }

    void readsWithoutWriteAccess()
    {
        QFETCH(bool, otherUsersLog);
        if (::geteuid() != 0)
            QSKIP("needs a second user: runs as root, the body as nobody");
        skipUnderThreadSanitizer();
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        {
            HistoryStore writer(dir.path());
            for (int n = 0; n < 5; ++n)
                QVERIFY(writer.record(numbered(n)));
        }
        // The other user's game keeps its connection, and so its log, open
        // with two games in the log alone.
        std::unique_ptr<Raw> other;
        if (otherUsersLog) {
            other = std::make_unique<Raw>(path);
            QCOMPARE(other->count(QStringLiteral("SELECT count(*) FROM games")), 5);
            {
                HistoryStore more(dir.path());
                QVERIFY(more.record(numbered(5)));
                QVERIFY(more.record(numbered(6)));
            }
            QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
        }
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), otherUsersLog ? 0777 : 0755),
                 0);
        const QString folder = dir.path();
        QStringList out;
        RUN_UNPRIVILEGED(out, [&] {
            Told told;
            HistoryStore window(folder, told.tell(), HistoryStore::Check::Trusted);
            return QStringList{QString::number(window.games().size())} + told.all();
        });
        QCOMPARE(out, QStringList{QString::number(otherUsersLog ? 7 : 5)});
    }

    // A file the game cannot write: the notice names the file and the
    // reason in Russian; SQLite's words stay in the log.
    void readOnlyFolderToldInRussian()
    {
        if (::geteuid() != 0)
            QSKIP("needs a second user: runs as root, the body as nobody");
        skipUnderThreadSanitizer();
        QTemporaryDir dir;
        {
            HistoryStore writer(dir.path());
            QVERIFY(writer.record(numbered(0)));
        }
        const QString folder = dir.path();
        QStringList out;
        RUN_UNPRIVILEGED(out, [&] {
            Told told;
            HistoryStore writer(folder, told.tell());
            const bool kept = writer.record(numbered(1));
            return QStringList{kept ? "kept" : "lost"} + told.all();
        });
        QCOMPARE(out.size(), 2);
        QCOMPARE(out[0], QStringLiteral("lost"));
        QVERIFY2(out[1].startsWith(QStringLiteral("Статистика игр не сохраняется")),
                 qPrintable(out[1]));
        QVERIFY2(out[1].contains(QStringLiteral("только для чтения")), qPrintable(out[1]));
        QVERIFY2(out[1].contains(dir.filePath(HistoryStore::fileName())), qPrintable(out[1]));
        checkRussian(out.mid(1));
    }

    // history.sqlite follows a link as the data files do: to the player's
    // own file in the folder only. A dangling link makes nothing anywhere;
    // a link out of the folder is never written through.
    void linksAsTheDataFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("dangling") << "dangling";
        QTest::newRow("out of the folder") << "outside";
        QTest::newRow("in the folder") << "inside";
    }

    void linksAsTheDataFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString link = dir.filePath(HistoryStore::fileName());
        QString target = elsewhere.filePath(QStringLiteral("made.sqlite"));
        if (kind == "outside") {
            HistoryStore there(elsewhere.path());
            QVERIFY(there.record(numbered(0)));
            target = there.path();
        } else if (kind == "inside") {
            HistoryStore made(elsewhere.path());
            QVERIFY(made.record(numbered(0)));
            made.close();
            target = dir.filePath(QStringLiteral("mine.sqlite"));
            QVERIFY(QFile::copy(made.path(), target));
        }
        const QByteArray before = readAll(target);
        QVERIFY(QFile::link(target, link));
        Told told;
        HistoryStore store(dir.path(), told.tell());
        const bool kept = store.record(numbered(1));
        if (kind == "inside") {
            QVERIFY(kept);
            QVERIFY(QFileInfo(link).isSymLink());
            QCOMPARE(HistoryStore(dir.path()).games().size(), 2);
            QCOMPARE(HistoryStore(dir.path(), {}, HistoryStore::Check::Trusted).games().size(), 2);
            QCOMPARE(told.all(), QStringList());
            return;
        }
        QVERIFY(!kept);
        QCOMPARE(readAll(target), before);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files).size(), kind == "outside" ? 1 : 0);
        const QStringList texts = told.all();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(QStringLiteral("ссылка")), qPrintable(texts[0]));
        checkRussian(texts);
        // The window's reads do not follow it either.
        QCOMPARE(HistoryStore(dir.path(), {}, HistoryStore::Check::Trusted).games().size(), 0);
    }

    // A game whose write fails half-way (here a trigger of the file's, as
    // a full disk or an I/O error would) leaves no transaction open: the
    // next game of the run is kept, and another game writes at once.
    void failedWriteLeavesNoTransaction()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        {
            HistoryStore first(dir.path());
            QVERIFY(first.record(numbered(0)));
        }
        {
            Raw raw(path);
            QVERIFY(raw.exec(
                QStringLiteral("CREATE TRIGGER fails BEFORE INSERT ON words WHEN NEW.text = 'сбой' "
                               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
        }
        Told told;
        HistoryStore store(dir.path(), told.tell());
        GameResult failing = numbered(1);
        failing.words.append({QStringLiteral("сбой"), Speaker::Player});
        QVERIFY(!store.record(failing));
        {
            Raw other(path);
            QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        }
        QVERIFY(store.record(numbered(2)));
        QCOMPARE(mainWordsOldestFirst(store.games()), (QStringList{"ИГРА0", "ИГРА2"}));
        QCOMPARE(told.all().size(), 1);
        checkRussian(told.all());
    }

    // The first game of a date played out counts, whichever of two games
    // started first; the other is kept as a replay. Two real processes,
    // both started as no replay, at once.
    void dayCountedOnceByTwoProcesses()
    {
        skipUnderThreadSanitizer();
        QTemporaryDir dir;
        for (int round = 0; round < 10; ++round) {
            const QString date = QDate(2026, 3, 1).addDays(round).toString(Qt::ISODate);
            std::vector<std::unique_ptr<QProcess>> games;
            for (const char *name : {"А", "Б"}) {
                auto p = std::make_unique<QProcess>();
                p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p->start(QStringLiteral(KRONSLOV_HISTORY_PROCESS),
                         {QStringLiteral("daily"), dir.path(), QString::fromUtf8(name), date});
                games.push_back(std::move(p));
            }
            for (auto &p : games) {
                QVERIFY(p->waitForFinished(60000));
                QVERIFY(p->readAllStandardOutput().contains("kept"));
            }
            Raw raw(dir.filePath(HistoryStore::fileName()));
            QCOMPARE(
                raw.count(
                    QStringLiteral("SELECT count(*) FROM games WHERE daily_date = '%1'").arg(date)),
                2);
            QCOMPARE(raw.count(QStringLiteral("SELECT count(*) FROM games WHERE daily_date = '%1' "
                                              "AND daily_replay = 0")
                                   .arg(date)),
                     1);
        }
    }

    // waitForWrites returns once the write it finds under way is done: here
    // one that waits for another game's lock.
    void waitForWritesWaitsForAWriteUnderWay()
    {
        QTemporaryDir dir;
        {
            HistoryStore first(dir.path());
            QVERIFY(first.record(numbered(0)));
        }
        HistoryListener listener(dir.path(), {});
        std::atomic<bool> released = false;
        std::thread other;
        {
            auto holder = std::make_shared<LockHolder>(dir.filePath(HistoryStore::fileName()));
            QVERIFY(holder->held());
            listener.gameEnded(numbered(1));
            // The writer has taken it up and waits for the lock.
            QTRY_COMPARE(listener.queued(), 0);
            // Let go from elsewhere while this thread waits for the writer.
            other = std::thread([holder, &released]() mutable {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                released = true;
                holder->release();
            });
        }
        listener.waitForWrites();
        const bool releasedFirst = released;
        other.join();
        QVERIFY(releasedFirst);
        QCOMPARE(HistoryStore(dir.path()).games().size(), 2);
    }

    // Only a played-out game of the day that was no replay makes the day
    // counted in this run: one cut short leaves the next start a first try.
    void countedDaysOfThisRun_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<bool>("counted");
        QTest::newRow("played out") << int(GameEnding::ComputerOutOfWords) << false << true;
        QTest::newRow("finished") << int(GameEnding::Finished) << false << true;
        QTest::newRow("cut short by a new game")
            << int(GameEnding::CutShortByNewGame) << false << false;
        QTest::newRow("cut short by the close")
            << int(GameEnding::CutShortByClose) << false << false;
        QTest::newRow("a replay") << int(GameEnding::Finished) << true << false;
    }

    void countedDaysOfThisRun()
    {
        QFETCH(int, ending);
        QFETCH(bool, replay);
        QFETCH(bool, counted);
        CountedDays days;
        GameResult g = numbered(1);
        g.ending = GameEnding(ending);
        g.dailyDate = QDate(2026, 3, 8);
        g.dailyReplay = replay;
        days.gameEnded(g);
        QCOMPARE(days.contains(QDate(2026, 3, 8)), counted);
        days.gameEnded(numbered(2)); // no day's game
        QVERIFY(!days.contains(QDate()));
    }
};

QTEST_GUILESS_MAIN(TestHistoryFaults)
#include "tst_history_faults.moc"
