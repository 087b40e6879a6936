/*
 * Runs one query per reader, on the connection ensureOpen() opens at first use, and turns the rows
 * into plain values with HistoryCodes. The lists of games all go through gamesWhere(), which fits
 * its columns to the version of the open file, so an older file reads with neutral values where it
 * has no column. Where nothing can be opened a reader answers with an empty result. A failed query
 * for games, their count or the player's words also sets m_readFailed, by which readFailed() tells
 * it from an empty history.
 */
#include "HistoryStore.h"

#include "HistoryCodes.h"
#include "HistorySchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// The readers of the history, the window's and the writer's alike: each
// reads what the open file's version holds.

QList<StoredGame> HistoryStore::games() const
{
    return gamesWhere(QString(), 0);
}

QList<StoredGame> HistoryStore::gamesAfter(qint64 id) const
{
    // By the id alone: the index of the end times would walk every game.
    return gamesWhere(QStringLiteral("NOT INDEXED WHERE id > ?"), id);
}

QList<StoredGame> HistoryStore::dailyGames() const
{
    // Through the index of the daily games alone, however many others there are.
    if (!ensureOpen() || m_version < 2)
        return {};
    // gamesWhere() binds an id to every clause that is not empty, so this one needs a placeholder
    // too; 0 lets through every positive id. INDEXED BY makes SQLite refuse the statement rather
    // than choose another plan, so a file without that index must not get this far.
    return gamesWhere(
        QStringLiteral("INDEXED BY games_daily WHERE daily_date IS NOT NULL AND id > ?"), 0);
}

qint64 HistoryStore::gameCount() const
{
    // With no file open, m_readFailed separates a history that cannot be read (-1) from one not
    // kept yet (0).
    if (!ensureOpen())
        return m_readFailed ? -1 : 0;
    // With false Qt hands over the connection as it stands and does not try to open it;
    // ensureOpen() has done that.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM games")) || !q.next()) {
        m_readFailed = true;
        return -1;
    }
    return q.value(0).toLongLong();
}

// `where` goes in as it is between the table's name and ORDER BY, so it may start with an index
// hint, and must hold exactly one placeholder unless it is empty. Games that ended at the same
// moment come with the higher id first.
QList<StoredGame> HistoryStore::gamesWhere(const QString &where, qint64 id) const
{
    QList<StoredGame> list;
    if (!ensureOpen())
        return list;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The rows are read once, in order, so Qt need not cache those already passed; this must be
    // set before the query runs.
    q.setForwardOnly(true);
    // Each version fills the same sixteen columns, so the indexes below hold for all of them. A
    // file of version 3 gives its three daily columns at 10 to 12, then NULL, NULL and 0 at 13 to
    // 15: no rank, no hints.
    q.prepare(
        QStringLiteral("SELECT id, started_at, ended_at, level, strength, time_limit, main_word, "
                       "player_score, computer_score, ending, %1, %2 FROM games %3 "
                       "ORDER BY ended_at DESC, id DESC")
            .arg(m_version >= 3   ? QStringLiteral("daily_date, daily_replay, daily_archive")
                 : m_version >= 2 ? QStringLiteral("daily_date, daily_replay, 0")
                                  : QStringLiteral("NULL, 0, 0"),
                 m_version >= 4 ? QStringLiteral("possible_points, rank_step, hints")
                                : QStringLiteral("NULL, NULL, 0"),
                 where));
    if (!where.isEmpty())
        q.addBindValue(id);
    if (!q.exec()) {
        m_readFailed = true;
        return list;
    }
    while (q.next()) {
        StoredGame s;
        s.id = q.value(0).toLongLong();
        GameResult &g = s.game;
        g.startedAt = HistoryCodes::timeOf(q.value(1));
        g.endedAt = HistoryCodes::timeOf(q.value(2));
        g.level = HistoryCodes::levelOf(q.value(3).toInt());
        g.strength = HistoryCodes::strengthOf(q.value(4).toInt());
        g.timeLimit = q.value(5).toDouble();
        g.mainWord = q.value(6).toString();
        g.playerScore = q.value(7).toInt();
        g.computerScore = q.value(8).toInt();
        g.ending = HistoryCodes::endingOf(q.value(9).toInt());
        // A NULL date reads as an empty text and gives an invalid QDate.
        g.dailyDate = QDate::fromString(q.value(10).toString(), Qt::ISODate);
        g.dailyReplay = q.value(11).toInt() != 0;
        g.dailyArchive = q.value(12).toInt() != 0;
        // The rank decides for both values: where it is NULL, possiblePoints and rank keep what a
        // new GameResult holds.
        if (!q.value(14).isNull()) {
            g.possiblePoints = q.value(13).toLongLong();
            g.rank = q.value(14).toInt();
        }
        g.hints = q.value(15).toInt();
        list.append(std::move(s));
    }
    return list;
}

QList<SaidWord> HistoryStore::words(qint64 id) const
{
    QList<SaidWord> said;
    if (!ensureOpen())
        return said;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT text, speaker FROM words WHERE game_id = ? ORDER BY position"));
    q.addBindValue(id);
    if (!q.exec())
        return said;
    while (q.next())
        said.append({q.value(0).toString(), HistoryCodes::speakerOf(q.value(1).toInt())});
    return said;
}

QHash<qint64, QList<SaidWord>> HistoryStore::allWords() const
{
    QHash<qint64, QList<SaidWord>> all;
    if (!ensureOpen())
        return all;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT game_id, text, speaker FROM words ORDER BY game_id, "
                               "position")))
        return all;
    // The list of a game is made at its first word, so a game without words has no key here.
    while (q.next())
        all[q.value(0).toLongLong()].append(
            {q.value(1).toString(), HistoryCodes::speakerOf(q.value(2).toInt())});
    return all;
}

QStringList HistoryStore::playerWords() const
{
    QStringList words;
    if (!ensureOpen())
        return words;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    // A first version's file, read as it is, has no collection yet.
    if (!q.exec(m_version >= 2
                    ? QStringLiteral("SELECT word FROM collection")
                    : QStringLiteral("SELECT DISTINCT text FROM words WHERE speaker = %1")
                          .arg(HistoryCodes::PlayerCode))) {
        m_readFailed = true;
        return words;
    }
    while (q.next())
        words.append(q.value(0).toString());
    return words;
}

bool HistoryStore::dailyCounted(const QDate &date) const
{
    if (!date.isValid() || !ensureOpen() || m_version < 2)
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT 1 FROM games WHERE %1 LIMIT 1")
                  .arg(HistorySchema::countsForDay(m_version)));
    // The values are bound by position: the placeholders of countsForDay() must stay in this
    // order, the date and then the two endings. A query that fails answers false, as a day not
    // counted does.
    q.addBindValue(date.toString(Qt::ISODate));
    q.addBindValue(HistoryCodes::endingCode(GameEnding::ComputerOutOfWords));
    q.addBindValue(HistoryCodes::endingCode(GameEnding::Finished));
    return q.exec() && q.next();
}
