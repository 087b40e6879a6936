#pragma once

#include <QString>

class QSqlError;

// Why history.sqlite could not be read or written, in Russian words the
// player can act on. SQLite's own text, in English and without the file's
// name, goes to the program's log only.
namespace HistoryReason {

// SQLite's primary result code of `error` (the low byte of the extended
// code), or -1 where the driver gave none.
int code(const QSqlError &error);
// Another game holds the file's write lock past the wait: nothing is wrong
// with the file, and the game is written later.
bool isBusy(const QSqlError &error);
// The file itself is bad: damaged, or no database at all.
bool isDamage(const QSqlError &error);
// The reason to follow "Статистика игр не сохраняется: ", for `path`;
// logs SQLite's detail.
QString of(const QSqlError &error, const QString &path);

} // namespace HistoryReason
