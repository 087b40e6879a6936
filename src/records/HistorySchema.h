#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The tables of history.sqlite, version by version. A new file is made as
// the first version and brought up like any old one, so that every step from
// the first version on is taken by every new file too.
namespace HistorySchema {

// The tables of the first version, as the first program that kept a history
// wrote them (without the daily columns).
QString firstVersion();

// Brings `db` from `version` (0 for an empty file) to
// HistoryStore::SchemaVersion and marks it ours, inside the caller's
// transaction; false with `error` set on a failure.
bool upgrade(QSqlDatabase &db, int version, QString *error);

// The columns each table has at each version, in no order; a file that
// lacks one, or has one of a later version, is not the version it says.
struct Table {
    QString name;
    QStringList columns;
};
QList<Table> tablesOf(int version);

// The condition on `games` of a game that counts for its date (bound: the
// date, then the two codes of a game played out) at the file's `version`:
// neither a replay nor, from the third version on, the archive's.
QString countsForDay(int version);

// `db` holds exactly the tables and columns of `version`, and no table of
// a later one (its step would fail on it).
bool matches(const QSqlDatabase &db, int version);

} // namespace HistorySchema
