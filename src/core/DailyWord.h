#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The word of the day: one main word per date, the same on every machine
// whose delivered list of main words is the same. The rule is public and
// fixed, so that it never changes with a compiler or a library:
//
// - the words are the list's entries that are not empty, each once, in the
//   order of their first appearance; N of them;
// - the day number d of a date is the number of days from 1 January 2026
//   to it (negative before it);
// - cycle c = floor(d / N), position i = d - c * N, so 0 <= i < N;
// - the order of cycle c is a Fisher-Yates shuffle of 0 .. N-1 driven by
//   SplitMix64 seeded with Seed + c (modulo 2^64): for k from N-1 down to 1,
//   swap place k with place j, j a draw below k + 1; a draw below b takes
//   SplitMix64's next output x, draws again while x < 2^64 mod b (so that
//   every j is as likely as the others), and gives x mod b;
// - the word of the day is word number order[i].
//
// Every cycle of N days therefore gives each word once, and the next cycle
// gives them again in another order.
namespace DailyWord {

constexpr quint64 Seed = 0x4B524F4E534C4F56ULL; // "KRONSLOV" in ASCII

QDate epoch();
qint64 dayNumber(const QDate &date);

// SplitMix64 (Steele, Lea and Flood, 2014): advances `state` and gives the
// next output.
quint64 splitMix64(quint64 &state);

// The list's entries as the rule counts them.
QStringList distinctWords(const QStringList &entries);

// The order of cycle `cycle` over `count` words.
std::vector<qsizetype> cycleOrder(qint64 cycle, qsizetype count);

// The word of `date` from the list's entries; empty when it has none.
QString wordOf(const QDate &date, const QStringList &entries);

} // namespace DailyWord
