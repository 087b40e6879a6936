#pragma once

#include <QString>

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

} // namespace HistorySchema
