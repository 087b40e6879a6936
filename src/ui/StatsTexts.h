#pragma once

#include "HistoryStats.h"

#include <QString>
#include <QStringList>

// The statistics window's texts, made from the figures alone: what the
// player reads, apart from where the window shows it.
namespace StatsTexts {

// The tallies' columns, in order, and one row of them.
const QStringList &tallyHeaders();
QStringList tallyRow(const HistoryStats::Tally &t, const QString &level, const QString &strength);

// The games played and cut short, over every level.
QString summary(const HistoryStats::Tally &all);
// The word of the day's days, wins, and runs of days won and of days played.
QString daily(const HistoryStats::Daily &d);
// The player's collection, or that it waits for the dictionary.
QString collection(const HistoryStats::Collection &c);
QString collectionPending();

} // namespace StatsTexts
