// HistoryStore's running game: the one row of running_game, kept after every
// move by the writer, and taken over by a later run.
#include "HistoryStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Milliseconds since 1970 in UTC, whatever zone `time` is in; claimKept() and kept() turn them
// back into local time. An invalid time is stored as 0.
qint64 msecsOf(const QDateTime &time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

} // namespace

// The fixed id 1 makes each keep replace the row before it, so the table never grows past one
// game. The row carries m_owner, so setOwner() has to come first.
bool HistoryStore::keepRunning(const GameSnapshot &game, const QDateTime &keptAt)
{
    if (!writes() || !ensureOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // One statement: its own transaction, whole after a kill.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO running_game "
                             "(id, owner, started_at, kept_at, snapshot) VALUES (1, ?, ?, ?, ?)"));
    q.addBindValue(m_owner);
    q.addBindValue(msecsOf(game.startedAt));
    q.addBindValue(msecsOf(keptAt));
    q.addBindValue(game.toJson());
    if (q.exec())
        return true;
    unavailable(q.lastError());
    return false;
}

// Every way out after BEGIN ends the transaction, by COMMIT or through abandon(). A failure
// answers None, as an empty table does.
HistoryStore::KeptGame HistoryStore::claimKept(const std::function<bool(const QString &)> &running)
{
    KeptGame kept;
    if (!writes() || !ensureOpen())
        return kept;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    const auto fail = [&] {
        abandon(q.lastError());
        return KeptGame{};
    };
    // Under the write lock: two runs starting at once never both take it.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")) ||
        !q.exec(QStringLiteral("SELECT owner, kept_at, snapshot FROM running_game")))
        return fail();
    if (!q.next()) {
        q.finish();
        return q.exec(QStringLiteral("COMMIT")) ? kept : fail();
    }
    // The values are copied out before finish(), which drops the row and ends the SELECT so that q
    // can run the next statement.
    const QString owner = q.value(0).toString();
    const qint64 keptAt = q.value(1).toLongLong();
    const std::optional<GameSnapshot> game = GameSnapshot::fromJson(q.value(2).toByteArray());
    q.finish();
    // Asked before the snapshot is judged, so even an unreadable one stays while its run goes on.
    // A row of this run's own, or a call without `running`, is taken over unasked.
    if (owner != m_owner && running && running(owner)) {
        // Another game on the screen still plays it.
        return q.exec(QStringLiteral("COMMIT")) ? kept : fail();
    }
    if (!game) {
        if (!q.exec(QStringLiteral("DELETE FROM running_game")) ||
            !q.exec(QStringLiteral("COMMIT")))
            return fail();
        kept.found = KeptGame::Found::Refused;
        return kept;
    }
    // No WHERE is needed, as the table holds one row.
    q.prepare(QStringLiteral("UPDATE running_game SET owner = ?"));
    q.addBindValue(m_owner);
    if (!q.exec() || !q.exec(QStringLiteral("COMMIT")))
        return fail();
    // Filled in only after the COMMIT, so a game is not offered before the file names this run as
    // its owner.
    kept.found = KeptGame::Found::Kept;
    kept.game = *game;
    kept.keptAt = QDateTime::fromMSecsSinceEpoch(keptAt, Qt::UTC).toLocalTime();
    kept.owner = m_owner;
    return kept;
}

// Takes no write lock and changes nothing. A Refused answer still carries the owner and the time.
HistoryStore::KeptGame HistoryStore::kept() const
{
    KeptGame kept;
    if (!ensureOpen() || m_version < 5)
        return kept;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT owner, kept_at, snapshot FROM running_game")) || !q.next())
        return kept;
    kept.owner = q.value(0).toString();
    kept.keptAt = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC).toLocalTime();
    const std::optional<GameSnapshot> game = GameSnapshot::fromJson(q.value(2).toByteArray());
    kept.found = game ? KeptGame::Found::Kept : KeptGame::Found::Refused;
    if (game)
        kept.game = *game;
    return kept;
}
