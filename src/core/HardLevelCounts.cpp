/*
 * Holds a count for each main word, corrects the counts as dictionary words come and go, and finds
 * the highest. set() stores the capitals and a letter mask beside each count, which lets adjust()
 * pass over most unfit main words cheaply. Changes raise m_version, so a caller can tell whether
 * an earlier choice still holds.
 */
#include "HardLevelCounts.h"

#include "LetterFit.h"

#include <QSet>

// Letters can share a bit: Cyrillic А (1040) and Latin P (80) both set bit 16. A missing bit
// therefore proves a letter is lacking, but a full match proves nothing.
std::uint64_t HardLevelCounts::maskOf(const QString &upper)
{
    std::uint64_t mask = 0;
    for (const QChar c : upper)
        mask |= std::uint64_t{1} << (c.unicode() % 64);
    return mask;
}

std::optional<qint64> HardLevelCounts::count(const QString &mainWord) const
{
    const auto it = m_items.constFind(mainWord);
    if (it == m_items.constEnd())
        return std::nullopt;
    return it->count;
}

void HardLevelCounts::set(const QString &mainWord, qint64 count)
{
    Item &item = m_items[mainWord];
    item.upper = mainWord.toUpper();
    item.mask = maskOf(item.upper);
    item.count = count;
    ++m_version;
}

QStringList HardLevelCounts::missing(const QStringList &entries) const
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &entry : entries) {
        if (m_items.contains(entry))
            continue;
        if (!seen.contains(entry)) {
            seen.insert(entry);
            result.append(entry);
        }
    }
    return result;
}

void HardLevelCounts::addAbsent(const HardLevelCounts &other)
{
    for (auto it = other.m_items.constBegin(); it != other.m_items.constEnd(); ++it) {
        if (!m_items.contains(it.key()))
            m_items.insert(it.key(), it.value());
    }
    ++m_version;
}

void HardLevelCounts::adjust(const QString &word, qint64 delta)
{
    const QString upper = word.toUpper();
    const std::uint64_t mask = maskOf(upper);
    for (Item &item : m_items) {
        // A letter the main word lacks, or too many letters, cannot fit.
        if (upper.size() > item.upper.size() || (mask & ~item.mask) != 0)
            continue;
        // The mask does not show how often a letter occurs, so this test decides.
        if (LetterFit::fits(item.upper, word))
            item.count += delta;
    }
    ++m_version;
}

// Counts 5, 9, 9 give index 1. An empty list, or one with no count above 0, gives 0, so the caller
// must make sure there is an entry.
qsizetype HardLevelCounts::choose(const QStringList &entries) const
{
    qsizetype best = 0;
    qint64 bestCount = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qint64 count = m_items.value(entries.at(i)).count;
        // Strictly greater: of equal counts the first in the file wins.
        if (count > bestCount) {
            best = i;
            bestCount = count;
        }
    }
    return best;
}
