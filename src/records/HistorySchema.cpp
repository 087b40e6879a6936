#include "HistorySchema.h"

#include "HistoryStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The statements that take version n to n + 1, at index n - 1.
const QStringList &steps(int from)
{
    static const QList<QStringList> all{
        // 1 -> 2: the word of the day, and the player's collection kept as
        // it grows, so that the window reads it without going through
        // every word of every game.
        {QStringLiteral("ALTER TABLE games ADD COLUMN daily_date TEXT"),
         QStringLiteral("ALTER TABLE games ADD COLUMN daily_replay INTEGER NOT NULL DEFAULT 0"),
         QStringLiteral("CREATE INDEX games_daily ON games (daily_date) "
                        "WHERE daily_date IS NOT NULL"),
         QStringLiteral("CREATE TABLE collection (word TEXT PRIMARY KEY) WITHOUT ROWID"),
         QStringLiteral("INSERT OR IGNORE INTO collection (word) "
                        "SELECT text FROM words WHERE speaker = 1")},
        // 2 -> 3: the archive's mark, a game of an earlier date's word that
        // counts for no day.
        {QStringLiteral("ALTER TABLE games ADD COLUMN daily_archive INTEGER NOT NULL DEFAULT 0")},
        // 3 -> 4: the rank of each game (the possible points and the step of
        // the ladder reached, unknown for the games kept before) and the
        // hints it took.
        {QStringLiteral("ALTER TABLE games ADD COLUMN possible_points INTEGER"),
         QStringLiteral("ALTER TABLE games ADD COLUMN rank_step INTEGER"),
         QStringLiteral("ALTER TABLE games ADD COLUMN hints INTEGER NOT NULL DEFAULT 0")},
        // 4 -> 5: the game under way, kept after every move so that a later
        // run can take it up; one row at most, of the run that keeps it.
        {QStringLiteral("CREATE TABLE running_game ("
                        " id INTEGER PRIMARY KEY CHECK (id = 1),"
                        " owner TEXT NOT NULL,"
                        // Milliseconds since 1970, UTC: the game's start,
                        // which tells it from the run's next game, and the
                        // moment it was kept.
                        " started_at INTEGER NOT NULL,"
                        " kept_at INTEGER NOT NULL,"
                        " snapshot BLOB NOT NULL)")},
    };
    return all.at(from - 1);
}

bool run(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

QString HistorySchema::firstVersion()
{
    return QStringLiteral("CREATE TABLE games ("
                          " id INTEGER PRIMARY KEY,"
                          // The times in milliseconds since 1970, UTC.
                          " started_at INTEGER NOT NULL,"
                          " ended_at INTEGER NOT NULL,"
                          " level INTEGER NOT NULL,"
                          " strength INTEGER NOT NULL,"
                          " time_limit REAL NOT NULL,"
                          " main_word TEXT NOT NULL,"
                          " player_score INTEGER NOT NULL,"
                          " computer_score INTEGER NOT NULL,"
                          " margin INTEGER NOT NULL,"
                          " ending INTEGER NOT NULL);"
                          "CREATE TABLE words ("
                          " game_id INTEGER NOT NULL REFERENCES games (id) ON DELETE CASCADE,"
                          " position INTEGER NOT NULL,"
                          " text TEXT NOT NULL,"
                          " speaker INTEGER NOT NULL,"
                          " PRIMARY KEY (game_id, position)) WITHOUT ROWID;"
                          "CREATE INDEX games_ended ON games (ended_at)");
}

bool HistorySchema::upgrade(QSqlDatabase &db, int version, QString *error)
{
    QSqlQuery q(db);
    if (version == 0) {
        // The driver runs one statement a call.
        for (const QString &statement : firstVersion().split(u';')) {
            if (!run(q, statement, error))
                return false;
        }
        version = 1;
    }
    for (; version < HistoryStore::SchemaVersion; ++version) {
        for (const QString &statement : steps(version)) {
            if (!run(q, statement, error))
                return false;
        }
    }
    // Numbers of our own: a pragma takes no bound value.
    return run(q, QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion),
               error) &&
           run(q, QStringLiteral("PRAGMA application_id = %1").arg(HistoryStore::ApplicationId),
               error);
}

QString HistorySchema::countsForDay(int version)
{
    return version >= 3
               ? QStringLiteral("daily_date = ? AND daily_replay = 0 AND daily_archive = 0 "
                                "AND ending IN (?, ?)")
               : QStringLiteral("daily_date = ? AND daily_replay = 0 AND ending IN (?, ?)");
}

QList<HistorySchema::Table> HistorySchema::tablesOf(int version)
{
    QStringList games{"id",         "started_at", "ended_at",     "level",          "strength",
                      "time_limit", "main_word",  "player_score", "computer_score", "margin",
                      "ending"};
    QList<Table> tables;
    if (version >= 2)
        games << QStringLiteral("daily_date") << QStringLiteral("daily_replay");
    if (version >= 3)
        games << QStringLiteral("daily_archive");
    if (version >= 4)
        games << QStringLiteral("possible_points") << QStringLiteral("rank_step")
              << QStringLiteral("hints");
    tables << Table{QStringLiteral("games"), games}
           << Table{QStringLiteral("words"), {"game_id", "position", "text", "speaker"}};
    if (version >= 2)
        tables << Table{QStringLiteral("collection"), {"word"}};
    if (version >= 5)
        tables << Table{QStringLiteral("running_game"),
                        {"id", "owner", "started_at", "kept_at", "snapshot"}};
    return tables;
}

bool HistorySchema::matches(const QSqlDatabase &db, int version)
{
    QSqlQuery q(db);
    for (const Table &table : tablesOf(version)) {
        if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table.name)))
            return false;
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        QStringList wanted = table.columns;
        found.sort();
        wanted.sort();
        if (found != wanted)
            return false;
    }
    if (version < HistoryStore::SchemaVersion) {
        for (const Table &table : tablesOf(HistoryStore::SchemaVersion)) {
            bool known = false;
            for (const Table &mine : tablesOf(version))
                known = known || mine.name == table.name;
            if (!known && (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = '%1'")
                                       .arg(table.name)) ||
                           q.next()))
                return false;
        }
    }
    return true;
}
