/*
 * Finds the word of a date by integer arithmetic alone: the date gives a day number, that gives a
 * cycle and a place in it, and the cycle seeds the shuffle in which the place is looked up.
 * Nothing is kept between calls, so each one shuffles the whole list again.
 */
#include "DailyWord.h"

#include <QSet>

#include <utility>

namespace DailyWord {

namespace {

// A number below `bound` (> 0), every one as likely.
quint64 drawBelow(quint64 &state, quint64 bound)
{
    // 2^64 mod bound, in 64-bit unsigned arithmetic.
    const quint64 threshold = (0 - bound) % bound;
    quint64 x = splitMix64(state);
    // For bound 10 the threshold is 6: outputs 0 to 5 are drawn again, leaving a multiple of 10
    // values.
    while (x < threshold)
        x = splitMix64(state);
    return x % bound;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    // Division in C++ rounds toward zero: -1 / 5 gives 0, corrected here to -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

QDate epoch()
{
    return QDate(2026, 1, 1);
}

qint64 dayNumber(const QDate &date)
{
    return date.toJulianDay() - epoch().toJulianDay();
}

quint64 splitMix64(quint64 &state)
{
    state += 0x9E3779B97F4A7C15ULL;
    quint64 z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

QStringList distinctWords(const QStringList &entries)
{
    QStringList words;
    QSet<QString> seen;
    for (const QString &entry : entries) {
        if (entry.isEmpty() || seen.contains(entry))
            continue;
        seen.insert(entry);
        words.append(entry);
    }
    return words;
}

std::vector<qsizetype> cycleOrder(qint64 cycle, qsizetype count)
{
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    for (qsizetype k = 0; k < count; ++k)
        order[static_cast<std::size_t>(k)] = k;
    // A negative cycle wraps modulo 2^64, as unsigned arithmetic defines.
    quint64 state = Seed + static_cast<quint64>(cycle);
    for (qsizetype k = count - 1; k >= 1; --k) {
        const auto j = static_cast<qsizetype>(drawBelow(state, static_cast<quint64>(k) + 1));
        std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

QString wordOf(const QDate &date, const QStringList &entries)
{
    const QStringList words = distinctWords(entries);
    if (words.isEmpty() || !date.isValid())
        return {};
    const qint64 n = words.size();
    const qint64 day = dayNumber(date);
    const qint64 cycle = floorDiv(day, n);
    // With 5 words, day -1 falls in cycle -1 at position 4.
    const qint64 position = day - cycle * n;
    return words.at(cycleOrder(cycle, n).at(static_cast<std::size_t>(position)));
}

} // namespace DailyWord
