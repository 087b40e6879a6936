// history.sqlite through a real SQLite: what a game leaves in it, the daily
// question, the files it must never write to, and the first schema's files.
#include "FixtureFiles.h"
#include "HistoryFixture.h"
#include "HistoryListener.h"
#include "HistorySchema.h"
#include "HistoryStats.h"
#include "HistoryStore.h"
#include "Unprivileged.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <sys/stat.h>

using namespace HistoryFixture;

namespace {

// The notices a store gives, kept in order.
struct Told {
    // One entry per notice in the order given, so a test can check both how many times the player
    // was told and in what words.
    QStringList texts;
    // The returned callback holds a pointer to this object, so a Told has to stay where it is and
    // outlive the store that calls it. The tests declare it before the store for that reason. The
    // notice's kind is dropped and only its text kept.
    HistoryStore::Tell tell()
    {
        return [this](HistoryStore::Notice, const QString &text) { texts << text; };
    }
};

// A connection of the test's own, to write fixtures as other programs would.
class Raw
{
public:
    // The connection name is fixed, and Qt replaces an existing connection when the same name is
    // added again. Two Raw objects must therefore not be alive together, which is why the tests
    // keep each one in a scope of its own or open it last.
    explicit Raw(const QString &path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        m_db.setDatabaseName(path);
        if (!m_db.open())
            qFatal("fixture database not opened");
    }
    // Qt wants no QSqlDatabase handle left when a connection is removed, so the member is closed
    // and replaced by an empty one first. Queries made on db() must be gone by then too: declared
    // after the Raw, they are destroyed before it.
    ~Raw()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
    // A copy would share the named connection, and the first of the two to be destroyed would
    // remove it under the other.
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    // Success is judged by the error recorded in the query; the bool from QSqlQuery::exec() only
    // decides whether the statement and its error are printed. SQL goes in as is, so values with
    // quotes in them need a prepared query on db() instead.
    bool exec(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return !q.lastError().isValid();
    }
    // Handed out by reference, for transactions and prepared queries. A copy kept by the caller
    // would still hold the connection when the destructor removes it.
    QSqlDatabase &db() { return m_db; }

private:
    QSqlDatabase m_db;
};

// The hyphen in the pattern keeps the live history.sqlite out of the list, and the ending keeps
// out side files such as those with -wal after the name.
QStringList asideFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("history-*.sqlite")}, QDir::Files);
}

} // namespace

// Each test works in a temporary folder of its own, so they don't depend on the order they run in.
// Functions ending in _data supply the rows for the test of the same name. Old or damaged files
// are prepared through Raw or as plain bytes, then the store is opened on them and judged by what
// it returns, what it tells and which files are left.
class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every field of the event comes back; the newest game first; each
    // word in its place with its speaker; text that looks like SQL is text.
    void gamesComeBackAsRecorded()
    {
        QTemporaryDir dir;
        Told told;
        HistoryStore store(dir.path(), told.tell());
        QVERIFY(!QFileInfo::exists(store.path())); // nothing before it is needed

        // The fixture sets the two sides' words in turn, the player first: слон, нос, кот. The
        // order and speakers are checked further down through words().
        GameResult first = game(1, Level::Easy, Strength::Weak, {"слон", "кот"}, {"нос"});
        GameResult second =
            game(2, Level::Hard, Strength::Strong, {"ров"}, {"клон", "сон"}, GameEnding::Finished);
        // The quotes, semicolon and comment dashes would break or end a statement put together by
        // joining strings. The word comes back unchanged only if it travels as a value.
        second.mainWord = QStringLiteral("КРО'Н\"; DROP TABLE games; --");
        second.dailyDate = QDate(2026, 3, 1);
        second.dailyReplay = true;
        QVERIFY(store.record(first));
        QVERIFY(store.record(second));

        // Newest first, so the game recorded second is at index 0 and the first one at index 1.
        const QList<StoredGame> games = store.games();
        QCOMPARE(games.size(), 2);
        const GameResult &g = games[0].game;
        QCOMPARE(g.mainWord, second.mainWord);
        QCOMPARE(g.level, Level::Hard);
        QCOMPARE(g.strength, Strength::Strong);
        QCOMPARE(g.timeLimit, 30.0);
        // The scores follow from the words given above: ров has three letters, and клон and сон
        // have four and three, which makes seven.
        QCOMPARE(g.playerScore, 3);
        QCOMPARE(g.computerScore, 7);
        QCOMPARE(g.ending, GameEnding::Finished);
        QCOMPARE(g.startedAt, second.startedAt);
        QCOMPARE(g.endedAt, second.endedAt);
        QCOMPARE(g.dailyDate, QDate(2026, 3, 1));
        QVERIFY(g.dailyReplay);
        QVERIFY(g.words.isEmpty()); // a list carries no words
        QCOMPARE(games[1].game.strength, Strength::Weak);
        QVERIFY(!games[1].game.isDaily());

        // Words are fetched separately by the stored game's id, since the list from games() leaves
        // them empty.
        const QList<SaidWord> words = store.words(games[1].id);
        QCOMPARE(words.size(), 3);
        const QStringList texts{words[0].text, words[1].text, words[2].text};
        QCOMPARE(texts, (QStringList{"слон", "нос", "кот"}));
        QCOMPARE(words[0].speaker, Speaker::Player);
        QCOMPARE(words[1].speaker, Speaker::Computer);
        QCOMPARE(words[2].speaker, Speaker::Player);

        // The test sorts the words itself, so it doesn't rest on any order from playerWords(). The
        // computer's words нос, клон and сон must be missing from the result.
        QStringList mine = store.playerWords();
        mine.sort();
        QCOMPARE(mine, (QStringList{"кот", "ров", "слон"}));
        QCOMPARE(told.texts, QStringList());

        // Another store on the same file, as the next run of the game.
        HistoryStore again(dir.path());
        // Both stores are open on one file here. After the second clears it, the first must see no
        // games and no collected words, so neither answer may come from something it remembered
        // earlier.
        QCOMPARE(again.games().size(), 2);
        QVERIFY(again.clear());
        QCOMPARE(store.games().size(), 0);
        QCOMPARE(store.playerWords(), QStringList());
    }

    // The listener writes on its own thread: every game handed over is kept,
    // in order, by the time it is gone, and each is reported once.
    void listenerKeepsEveryGame()
    {
        QTemporaryDir dir;
        QAtomicInt recorded;
        // The callback runs on the writer's thread while this thread reads the results, hence the
        // atomics. The pointer is only compared, not followed, as that thread may be gone by the
        // time it is looked at.
        std::atomic<QThread *> writer = nullptr;
        {
            HistoryListener listener(dir.path(), {}, [&] {
                recorded.fetchAndAddOrdered(1);
                writer = QThread::currentThread();
            });
            // Creating the listener must not create the file; that waits for the first game.
            QVERIFY(!QFileInfo::exists(dir.filePath(HistoryStore::fileName())));
            for (int i = 0; i < 50; ++i)
                listener.gameEnded(game(i, Level::Easy, Strength::Strong,
                                        {QStringLiteral("слово%1").arg(i)}, {"кот"}));
            // The count is read right after the wait, so waitForWrites() may return only when the
            // fifty games are stored and their callbacks have run.
            listener.waitForWrites();
            QCOMPARE(recorded.loadAcquire(), 50);
            // Nobody waits for these ten. Leaving the block destroys the listener, whose
            // destructor has to finish the queue, or the count below would stay under 60.
            for (int i = 50; i < 60; ++i)
                listener.gameEnded(game(i, Level::Easy, Strength::Strong, {"нос"}, {}));
        }
        QCOMPARE(recorded.loadAcquire(), 60);
        QVERIFY(writer.load() && writer.load() != QThread::currentThread());
        const QList<StoredGame> games = HistoryStore(dir.path()).games();
        QCOMPARE(games.size(), 60);
        // With the newest game first, the game of minute 0 comes last and that of minute 59 first,
        // which shows that the queue was written in the order it was filled.
        QCOMPARE(games.last().game.endedAt, minute(0));
        QCOMPARE(games.first().game.endedAt, minute(59));
    }

    // A day counts when its game was played to an end and was not a replay. Each of the other rows
    // breaks one condition: the replay flag, an ending that cut the game short, or a question
    // about 9 March when the game belongs to 8 March.
    void dailyCounted_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<int>("dayOffset"); // the day asked for, from the game's
        QTest::addColumn<bool>("counted");
        QTest::newRow("won") << int(GameEnding::ComputerOutOfWords) << false << 0 << true;
        QTest::newRow("finished") << int(GameEnding::Finished) << false << 0 << true;
        QTest::newRow("replay") << int(GameEnding::Finished) << true << 0 << false;
        QTest::newRow("cut short by a new game")
            << int(GameEnding::CutShortByNewGame) << false << 0 << false;
        QTest::newRow("cut short by the close")
            << int(GameEnding::CutShortByClose) << false << 0 << false;
        QTest::newRow("another day") << int(GameEnding::Finished) << false << 1 << false;
    }

    void dailyCounted()
    {
        QFETCH(int, ending);
        QFETCH(bool, replay);
        QFETCH(int, dayOffset);
        QFETCH(bool, counted);
        QTemporaryDir dir;
        {
            // This store is closed before the question is put, so the answer has to come from the
            // file and not from the object that wrote it.
            HistoryStore store(dir.path());
            GameResult g =
                game(1, Level::Medium, Strength::Strong, {"кот"}, {"нос"}, GameEnding(ending));
            g.dailyDate = QDate(2026, 3, 8);
            g.dailyReplay = replay;
            QVERIFY(store.record(g));
            // An ordinary game without a daily date, recorded last. It must neither hide the daily
            // game before it nor answer for a day.
            QVERIFY(store.record(game(2, Level::Medium, Strength::Strong, {"кот"}, {})));
        }
        const HistoryStore store(dir.path());
        QCOMPARE(store.dailyCounted(QDate(2026, 3, 8).addDays(dayOffset)), counted);
        // The ordinary game has no date, and a question with an invalid date must not be matched
        // to it.
        QVERIFY(!store.dailyCounted(QDate()));
    }

    // A file the store cannot trust is never written to: it is moved aside
    // as it is, under a dated name, a new one begins, and the player is
    // told once.
    void untrustedFileMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("empty pages") << "zeros";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("another program's database") << "foreign";
        QTest::newRow("a newer schema") << "newer";
        QTest::newRow("a damaged page") << "damaged page";
        QTest::newRow("a header, then garbage") << "header";
        // Our marks on tables that are not their version's.
        QTest::newRow("marked, no tables") << "no tables";
        QTest::newRow("words dropped") << "no words";
        QTest::newRow("first version with the second's columns") << "mixed";
        QTest::newRow("a column missing") << "no column";
        QTest::newRow("the archive's mark missing") << "no archive column";
        QTest::newRow("the second version with the third's column") << "second, mixed";
        QTest::newRow("the third version with the fourth's columns") << "third, mixed";
        QTest::newRow("the hints' column missing") << "no hints";
    }

    void untrustedFileMovedAside()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        // Writes a proper file of the current version through the store itself. The store is
        // destroyed on return, so the file can then be read or damaged as plain bytes.
        const auto ours = [&](int games) {
            HistoryStore store(dir.path());
            for (int i = 0; i < games; ++i)
                QVERIFY(store.record(game(i, Level::Easy, Strength::Strong,
                                          {QStringLiteral("слово%1").arg(i)}, {"кот"})));
        };
        if (kind == "garbage") {
            writeAll(path, QByteArray("это не база данных\n").repeated(100));
        } else if (kind == "zeros") {
            // Two pages of 4096 zero bytes: a file with a size but without SQLite's opening
            // signature, unlike a file of no length, which SQLite takes for a new database.
            writeAll(path, QByteArray(8192, '\0'));
        } else if (kind == "truncated") {
            // Three hundred games make the file large enough for its first half to span several
            // pages. That half begins like a sound database, so the loss can't be seen from the
            // opening bytes.
            ours(300);
            QByteArray bytes = readAll(path);
            QVERIFY(bytes.size() > 20000);
            writeAll(path, bytes.left(bytes.size() / 2));
        } else if (kind == "damaged page") {
            ours(300);
            QByteArray bytes = readAll(path);
            // Overwrites bytes 8192 to 12287, the third page when pages are 4096 bytes long. The
            // header and the first page stay intact, so the damage shows up only when the contents
            // are checked.
            for (qsizetype i = 4096 * 2; i < 4096 * 3; ++i)
                bytes[i] = char(0xA5);
            writeAll(path, bytes);
        } else if (kind == "header") {
            // The length 16 takes in the string's closing zero byte, which belongs to SQLite's
            // signature. With 4080 bytes of filler that makes one page of 4096 bytes.
            writeAll(path, QByteArray("SQLite format 3", 16) + QByteArray(4080, '\x5a'));
        } else if (kind == "no tables") {
            Raw raw(path);
            // Creating a table and dropping it leaves a real database file with nothing in it,
            // which is then given the game's own marks.
            QVERIFY(raw.exec(QStringLiteral("CREATE TABLE t (x)")));
            QVERIFY(raw.exec(QStringLiteral("DROP TABLE t")));
            QVERIFY(raw.exec(
                QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId)));
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 2")));
        } else if (kind == "no words" || kind == "mixed" || kind == "no column" ||
                   kind == "no archive column" || kind == "second, mixed" ||
                   kind == "third, mixed" || kind == "no hints") {
            // These kinds start from a sound file and change either its tables or its version
            // number, so that the two no longer agree. The application mark stays right, so it
            // can't be enough to accept the file.
            ours(2);
            Raw raw(path);
            if (kind == "no words") {
                QVERIFY(raw.exec(QStringLiteral("DROP TABLE words")));
            } else if (kind == "mixed") {
                // The tables are the current ones, but the number says first version. An upgrade
                // that went by the number alone would try to add columns that are already there.
                QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 1")));
            } else if (kind == "no archive column") {
                QVERIFY(raw.exec(QStringLiteral("ALTER TABLE games DROP COLUMN daily_archive")));
            } else if (kind == "second, mixed") {
                QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 2")));
            } else if (kind == "third, mixed") {
                QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 3")));
            } else if (kind == "no hints") {
                QVERIFY(raw.exec(QStringLiteral("ALTER TABLE games DROP COLUMN hints")));
            } else {
                // Reached for the kind "no column". SQLite refuses to drop a column that an index
                // uses, such as daily_date in games_daily, so a new row of this sort should pick
                // an unindexed one.
                QVERIFY(raw.exec(QStringLiteral("ALTER TABLE games DROP COLUMN daily_replay")));
            }
            // Leaving write-ahead mode moves the log's contents into the main file and deletes the
            // log. Without this the bytes compared later might not be the whole database.
            QVERIFY(raw.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        } else if (kind == "foreign") {
            // A sound database that carries none of the game's marks. The user's notes in it must
            // survive byte for byte.
            Raw raw(path);
            QVERIFY(raw.exec(QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT)")));
            QVERIFY(raw.exec(QStringLiteral("INSERT INTO notes VALUES (1, 'мои заметки')")));
        } else {
            ours(2);
            Raw raw(path);
            // One above the current number, so the row stays valid when the schema moves on. Such
            // a file may hold things this version doesn't know and must not be written over.
            QVERIFY(raw.exec(
                QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion + 1)));
            QVERIFY(raw.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        }
        // No log may remain beside the file, or the snapshot taken next would miss what the log
        // holds.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
        const QByteArray before = readAll(path);

        Told told;
        {
            HistoryStore store(dir.path(), told.tell());
            // The first game after the move must already be stored in the new file. The second one
            // shows that the move and its notice don't happen again.
            QVERIFY(store.record(game(1, Level::Hard, Strength::Weak, {"кот"}, {"нос"})));
            QVERIFY(store.record(game(2, Level::Hard, Strength::Weak, {"ров"}, {})));
            QCOMPARE(store.games().size(), 2);
        }
        QCOMPARE(told.texts.size(), 1);
        const QStringList aside = asideFiles(dir.path());
        QCOMPARE(aside.size(), 1);
        // The notice has to name the file as it is on disk, so that the player can find it.
        QVERIFY2(told.texts[0].contains(aside[0]), qPrintable(told.texts[0]));
        // The name carries a date and a six-digit time, as in history-2026-03-01-120000.sqlite.
        QVERIFY(QRegularExpression(QStringLiteral("^history-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.sqlite$"))
                    .match(aside[0])
                    .hasMatch());
        // Checked after the store has opened, examined and moved the file: none of these steps may
        // have changed a byte of it.
        QCOMPARE(readAll(dir.filePath(aside[0])), before);

        // The new file is ours and whole, and a second run tells nothing.
        Told again;
        HistoryStore next(dir.path(), again.tell());
        QCOMPARE(next.games().size(), 2);
        QCOMPARE(again.texts, QStringList());
        QCOMPARE(asideFiles(dir.path()).size(), 1);
    }

    // A file of the first version keeps every game and takes the daily ones.
    void firstVersionMigrated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        constexpr int kGames = 40;
        {
            Raw raw(path);
            // QSqlQuery runs one statement at a time with SQLite, so the script is cut at its
            // semicolons. No statement in it may contain a semicolon of its own.
            for (const QString &statement : HistorySchema::firstVersion().split(u';'))
                QVERIFY(raw.exec(statement));
            QSqlQuery q(raw.db());
            QVERIFY(raw.db().transaction());
            for (int i = 0; i < kGames; ++i) {
                q.prepare(QStringLiteral(
                    "INSERT INTO games (started_at, ended_at, level, strength, time_limit, "
                    "main_word, player_score, computer_score, margin, ending) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                // Values are bound by position and must keep the order of the column list. Game i
                // has i points against 3, so its margin is i - 3: game 0 was lost by 3 and game 39
                // won by 36.
                for (const QVariant &v : QVariantList{
                         minute(i).addSecs(-30).toMSecsSinceEpoch(), minute(i).toMSecsSinceEpoch(),
                         1 + i % 3, i % 2, 0, QStringLiteral("СЛОВО%1").arg(i), i, 3, i - 3, i % 4})
                    q.addBindValue(v);
                QVERIFY(q.exec());
                // The id has to be taken before the query is prepared again for the word, since it
                // belongs to the insert just run.
                const QVariant id = q.lastInsertId();
                // The closing 1 marks the word as the player's: all forty are expected back from
                // playerWords() after the upgrade.
                q.prepare(QStringLiteral("INSERT INTO words VALUES (?, 0, ?, 1)"));
                q.addBindValue(id);
                q.addBindValue(QStringLiteral("кот%1").arg(i));
                QVERIFY(q.exec());
            }
            QVERIFY(raw.db().commit());
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 1")));
            QVERIFY(raw.exec(
                QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId)));
        }

        Told told;
        HistoryStore store(dir.path(), told.tell());
        const QList<StoredGame> games = store.games();
        QCOMPARE(told.texts, QStringList());
        QCOMPARE(games.size(), kGames);
        for (int i = 0; i < kGames; ++i) {
            // The list is newest first while the games were inserted oldest first, so game 0 is at
            // index 39 and game 39 at index 0.
            const StoredGame &s = games[kGames - 1 - i];
            QCOMPARE(s.game.mainWord, QStringLiteral("СЛОВО%1").arg(i));
            QCOMPARE(s.game.endedAt, minute(i));
            QCOMPARE(int(s.game.level), 1 + i % 3);
            QCOMPARE(s.game.margin(), i - 3);
            QVERIFY(!s.game.isDaily());
            QCOMPARE(store.words(s.id).value(0).text, QStringLiteral("кот%1").arg(i));
        }
        // The collection is made from the first version's words.
        QCOMPARE(store.playerWords().size(), kGames);
        GameResult daily = game(kGames, Level::Easy, Strength::Strong, {"кот"}, {});
        daily.dailyDate = QDate(2026, 3, 2);
        QVERIFY(store.record(daily));
        QVERIFY(store.dailyCounted(QDate(2026, 3, 2)));
        QCOMPARE(asideFiles(dir.path()), QStringList());

        Raw raw(path);
        // The query is declared after the connection, so it is destroyed first and the connection
        // can be removed. The version number is read past the store, straight from the file.
        QSqlQuery q(raw.db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), HistoryStore::SchemaVersion);
    }

    // A file of the second version, as that version wrote it, read as it is
    // by the window before any game ends, then brought up in place by the
    // writer: every game kept, the days counted as before, and the archive's
    // mark taken from then on.
    void secondVersionUpgradedInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        const QDate day(2026, 3, 2);
        {
            Raw raw(path);
            for (const QString &statement : HistorySchema::firstVersion().split(u';'))
                QVERIFY(raw.exec(statement));
            // The second version's steps are spelled out here, so the old file keeps its shape
            // whatever the current upgrade code does.
            for (const char *statement :
                 {"ALTER TABLE games ADD COLUMN daily_date TEXT",
                  "ALTER TABLE games ADD COLUMN daily_replay INTEGER NOT NULL DEFAULT 0",
                  "CREATE INDEX games_daily ON games (daily_date) WHERE daily_date IS NOT NULL",
                  "CREATE TABLE collection (word TEXT PRIMARY KEY) WITHOUT ROWID"})
                QVERIFY(raw.exec(QLatin1String(statement)));
            QSqlQuery q(raw.db());
            // The day counted, its replay, and an ordinary game.
            for (int i = 0; i < 3; ++i) {
                q.prepare(QStringLiteral(
                    "INSERT INTO games (started_at, ended_at, level, strength, time_limit, "
                    "main_word, player_score, computer_score, margin, ending, daily_date, "
                    "daily_replay) VALUES (?, ?, 2, 0, 0, 'СЛОВО', ?, 3, ?, 1, ?, ?)"));
                // Games 0 and 1 share the day, and game 1 is its replay. Game 2 gets a null
                // string, which is stored as SQL NULL and makes it an ordinary game. The scores
                // are 10, 11 and 12 against 3, with margins of 7, 8 and 9.
                for (const QVariant &v :
                     QVariantList{minute(i).addSecs(-30).toMSecsSinceEpoch(),
                                  minute(i).toMSecsSinceEpoch(), 10 + i, 7 + i,
                                  i < 2 ? QVariant(day.toString(Qt::ISODate))
                                        : QVariant(QMetaType(QMetaType::QString)),
                                  i == 1 ? 1 : 0})
                    q.addBindValue(v);
                QVERIFY(q.exec());
            }
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 2")));
            QVERIFY(raw.exec(
                QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId)));
        }
        // Used for the reader on the old file and again for the store that upgrades it, so both
        // must give the same answers. Index 2 is the oldest game, the one that counts for the day;
        // index 1 is its replay and index 0 the ordinary game.
        const auto check = [&](const HistoryStore &store) {
            const QList<StoredGame> games = store.games();
            QCOMPARE(games.size(), 3);
            QCOMPARE(games[2].game.dailyDate, day);
            QVERIFY(!games[2].game.dailyReplay);
            QVERIFY(games[1].game.dailyReplay);
            QVERIFY(!games[0].game.isDaily());
            for (const StoredGame &g : games) {
                // The old file has no column for the archive's mark, so the reader has to supply
                // "not from the archive" itself instead of failing the query.
                QVERIFY(!g.game.dailyArchive);
                QVERIFY(!g.game.ranked());
            }
            QVERIFY(store.dailyCounted(day));
            QVERIFY(!store.dailyCounted(day.addDays(-1)));
        };
        Told told;
        {
            // The window's reader changes nothing of it.
            const HistoryStore reader(dir.path(), told.tell(), HistoryStore::Check::Trusted);
            check(reader);
            QVERIFY(!reader.readFailed());
        }
        HistoryStore store(dir.path(), told.tell());
        check(store);
        // An earlier date from the archive, played out and won: kept with its
        // mark, counting for no day; that date's own game still counts.
        GameResult archived = game(3, Level::Medium, Strength::Strong, {"кот"}, {});
        archived.dailyDate = day.addDays(-1);
        archived.dailyArchive = true;
        archived.dailyReplay = true; // never a replay, whatever it says
        QVERIFY(store.record(archived));
        QVERIFY(!store.dailyCounted(day.addDays(-1)));
        GameResult own = game(4, Level::Medium, Strength::Strong, {"нос"}, {});
        own.dailyDate = day.addDays(-1);
        QVERIFY(store.record(own));
        QVERIFY(store.dailyCounted(day.addDays(-1)));
        QCOMPARE(told.texts, QStringList());
        QCOMPARE(asideFiles(dir.path()), QStringList());

        // Opened while the writer is still open, as a second view of the same upgraded file.
        const HistoryStore reader(dir.path(), {}, HistoryStore::Check::Trusted);
        const QList<StoredGame> games = reader.games();
        QCOMPARE(games.size(), 5);
        QVERIFY(!games[0].game.dailyArchive);
        QVERIFY(!games[0].game.dailyReplay);
        QVERIFY(games[1].game.dailyArchive);
        // The game was handed over with both flags set. The archive's mark wins, and the replay
        // flag comes back cleared.
        QVERIFY(!games[1].game.dailyReplay);
        QCOMPARE(games[1].game.dailyDate, day.addDays(-1));
        const HistoryStats stats = HistoryStats::of(games, day);
        // Two days: the given one from the oldest game, and the day before from the last one
        // recorded. The replay and the archive game add none.
        QCOMPARE(stats.daily.days, 2);
        // The daily games alone, in the same order, the ordinary one left out.
        const QList<StoredGame> daily = reader.dailyGames();
        QCOMPARE(daily.size(), 4);
        // The five games are, newest first: own, archived, ordinary, replay, first. Without the
        // ordinary one at index 2, daily entries 0 and 1 match games 0 and 1, and entries 2 and 3
        // match games 3 and 4.
        for (qsizetype i = 0; i < daily.size(); ++i)
            QCOMPARE(daily[i].id, games[i < 2 ? i : i + 1].id);
        // The two counted days are neighbours and the later one is the day passed in as today, so
        // the current run of days played is 2.
        QCOMPARE(stats.daily.played.current, 2);
        Raw raw(path);
        QSqlQuery q(raw.db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), HistoryStore::SchemaVersion);
    }

    // A file of the third version, as that program left it, is brought up
    // in place: its games keep everything and have no rank, the hints'
    // count 0; a new game keeps its rank and hints.
    void thirdVersionUpgradedInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        constexpr int kGames = 30;
        {
            Raw raw(path);
            for (const QString &statement : HistorySchema::firstVersion().split(u';'))
                QVERIFY(raw.exec(statement));
            // The second and third versions' steps as they were written.
            for (const char *statement :
                 {"ALTER TABLE games ADD COLUMN daily_date TEXT",
                  "ALTER TABLE games ADD COLUMN daily_replay INTEGER NOT NULL DEFAULT 0",
                  "CREATE INDEX games_daily ON games (daily_date) WHERE daily_date IS NOT NULL",
                  "CREATE TABLE collection (word TEXT PRIMARY KEY) WITHOUT ROWID",
                  "ALTER TABLE games ADD COLUMN daily_archive INTEGER NOT NULL DEFAULT 0"})
                QVERIFY(raw.exec(QLatin1String(statement)));
            QSqlQuery q(raw.db());
            QVERIFY(raw.db().transaction());
            for (int i = 0; i < kGames; ++i) {
                q.prepare(QStringLiteral(
                    "INSERT INTO games (started_at, ended_at, level, strength, time_limit, "
                    "main_word, player_score, computer_score, margin, ending, daily_date, "
                    "daily_replay, daily_archive) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"));
                // Games 5 and 6 carry the same date, and only game 6 has the archive's mark. The
                // others get a null date and are ordinary games.
                for (const QVariant &v : QVariantList{
                         minute(i).addSecs(-30).toMSecsSinceEpoch(), minute(i).toMSecsSinceEpoch(),
                         1 + i % 3, i % 2, 0, QStringLiteral("СЛОВО%1").arg(i), i, 3, i - 3, 0,
                         i == 5 || i == 6 ? QVariant(QStringLiteral("2026-03-01"))
                                          : QVariant(QMetaType(QMetaType::QString)),
                         i == 6 ? 1 : 0})
                    q.addBindValue(v);
                QVERIFY(q.exec());
            }
            QVERIFY(raw.db().commit());
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = 3")));
            QVERIFY(raw.exec(
                QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId)));
        }

        Told told;
        HistoryStore store(dir.path(), told.tell());
        const QList<StoredGame> games = store.games();
        QCOMPARE(told.texts, QStringList());
        QCOMPARE(asideFiles(dir.path()), QStringList());
        QCOMPARE(games.size(), kGames);
        for (int i = 0; i < kGames; ++i) {
            const GameResult &g = games[kGames - 1 - i].game;
            QCOMPARE(g.mainWord, QStringLiteral("СЛОВО%1").arg(i));
            QCOMPARE(g.margin(), i - 3);
            // A game from the archive is still a daily game, so both 5 and 6 answer yes here.
            QCOMPARE(g.isDaily(), i == 5 || i == 6);
            QCOMPARE(g.dailyArchive, i == 6);
            QVERIFY(!g.ranked());
            QCOMPARE(g.hints, 0);
        }
        // Game 5 makes this day count. Game 6 has the same date but comes from the archive and
        // couldn't do it alone.
        QVERIFY(store.dailyCounted(QDate(2026, 3, 1)));

        GameResult ranked = game(kGames, Level::Medium, Strength::Weak, {"кот"}, {"нос"});
        ranked.possiblePoints = 123;
        ranked.rank = 4;
        ranked.hints = 3;
        QVERIFY(store.record(ranked));
        const GameResult back = store.games().first().game;
        QCOMPARE(back.possiblePoints, qint64(123));
        QCOMPARE(back.rank, 4);
        QCOMPARE(back.hints, 3);
        // A game recorded without a rank after the upgrade must come back without one, and must
        // not pick up the rank of the game before it.
        QVERIFY(store.record(game(kGames + 1, Level::Easy, Strength::Weak, {"ров"}, {})));
        QVERIFY(!store.games().first().game.ranked());

        Raw raw(path);
        QSqlQuery q(raw.db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), HistoryStore::SchemaVersion);
    }

    // A run that writes nothing reads the history that is there, makes none
    // where there is none, and changes nothing.
    void readOnlyRunWritesNothing()
    {
        QTemporaryDir dir;
        Told told;
        {
            // The block destroys this store before the folder is listed, so a file made on
            // opening, reading or closing would be caught.
            const HistoryStore none(dir.path(), told.tell(), HistoryStore::Check::ReadOnly);
            QCOMPARE(none.games().size(), 0);
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        {
            // The writer is closed before the snapshot, so that its game is in the main file when
            // the bytes are read.
            HistoryStore writer(dir.path());
            QVERIFY(writer.record(game(1, Level::Easy, Strength::Strong, {"кот"}, {})));
        }
        const QByteArray before = readAll(dir.filePath(HistoryStore::fileName()));
        HistoryStore reader(dir.path(), told.tell(), HistoryStore::Check::ReadOnly);
        QCOMPARE(reader.games().size(), 1);
        // Refused writes are reported by the return value alone. The last check makes sure that
        // the player hears nothing of them.
        QVERIFY(!reader.record(game(2, Level::Easy, Strength::Strong, {"нос"}, {})));
        QVERIFY(!reader.clear());
        // Closed before the comparison, so that anything the reader might do to the file on
        // closing is included.
        reader.close();
        QCOMPARE(readAll(dir.filePath(HistoryStore::fileName())), before);
        QCOMPARE(told.texts, QStringList());
    }

    // Where nothing can be written the game goes on; the player hears it once.
    void readOnlyFolderTellsOnce()
    {
        QTemporaryDir dir;
        // Permission bits don't hold root back. Run as root, the test leaves the folder at 0755,
        // which another user may enter but not write to; run as an ordinary user, it takes away
        // its own write permission with 0555.
        const bool root = ::geteuid() == 0;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), root ? 0755 : 0555), 0);
        const QString folder = dir.path();
        // What happens inside is carried out as strings and checked only after the run, so no test
        // macro is used within the function.
        const Unprivileged::Run run = Unprivileged::run([&] {
            QStringList out;
            Told told;
            HistoryStore store(folder, told.tell());
            out << (store.record(game(1, Level::Easy, Strength::Strong, {"кот"}, {})) ? "kept"
                                                                                      : "lost");
            out << (store.record(game(2, Level::Easy, Strength::Strong, {"нос"}, {})) ? "kept"
                                                                                      : "lost");
            // The notices are appended one by one after the two results and the game count, so the
            // output has three entries plus one for each notice.
            out << QString::number(store.games().size()) << told.texts;
            return out;
        });
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        // QSKIP leaves the function at once, so the folder's mode is put back before it; otherwise
        // the temporary folder might not be removable.
        if (run.outcome == Unprivileged::Run::Outcome::Skipped)
            QSKIP(qPrintable(run.why));
        QCOMPARE(run.outcome, Unprivileged::Run::Outcome::Ran);
        QCOMPARE(run.output.mid(0, 3), (QStringList{"lost", "lost", "0"}));
        // Four entries mean exactly one notice for two lost games. The size is checked first
        // because the next line reads index 3.
        QCOMPARE(run.output.size(), 4);
        QVERIFY2(run.output[3].startsWith(QStringLiteral("Статистика игр не сохраняется")),
                 qPrintable(run.output[3]));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
