#pragma once

#include "StoredGame.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The history as a CSV file for a spreadsheet: UTF-8, a header row, one row
// a game, fields quoted as RFC 4180 asks (a field with a comma, a quote, a
// line break or a blank at either end in double quotes, its quotes doubled),
// lines ended by CR LF. A text a spreadsheet would take for a formula
// (beginning with =, +, -, @, a tab or a carriage return) begins with an
// apostrophe, so that it is read as text; numbers stay numbers.
namespace HistoryCsv {

// `words` by game id, in the order said.
QByteArray encode(const QList<StoredGame> &games, const QHash<qint64, QList<SaidWord>> &words);

// One field as the file holds it.
QString field(const QString &text);

} // namespace HistoryCsv
