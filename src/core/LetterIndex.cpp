#include "LetterIndex.h"

#include <algorithm>

namespace {
std::uint64_t bitOf(std::uint16_t id)
{
    return std::uint64_t{1} << (id % 64);
}
} // namespace

std::uint16_t LetterIndex::idOf(char16_t c)
{
    const auto it = m_ids.constFind(c);
    if (it != m_ids.constEnd())
        return it.value();
    const auto id = static_cast<std::uint16_t>(m_ids.size());
    m_ids.insert(c, id);
    return id;
}

LetterIndex::Entry LetterIndex::add(const QString &word)
{
    const QString upper = word.toUpper();
    std::vector<std::uint16_t> ids;
    ids.reserve(upper.size());
    for (const QChar c : upper)
        ids.push_back(idOf(c.unicode()));
    std::sort(ids.begin(), ids.end());

    Entry entry;
    entry.runBegin = static_cast<std::uint32_t>(m_runs.size());
    entry.upperLength = static_cast<std::uint16_t>(upper.size());
    std::uint32_t node = 0;
    for (std::size_t i = 0; i < ids.size();) {
        std::size_t j = i;
        while (j < ids.size() && ids[j] == ids[i])
            ++j;
        m_runs.push_back((std::uint32_t{ids[i]} << 16) | static_cast<std::uint32_t>(j - i));
        ++entry.runCount;
        entry.mask |= bitOf(ids[i]);
        i = j;
    }
    for (const std::uint16_t id : ids) {
        auto &children = m_trie[node].children;
        auto it =
            std::lower_bound(children.begin(), children.end(), id,
                             [](const auto &child, std::uint16_t v) { return child.first < v; });
        if (it == children.end() || it->first != id) {
            const auto next = static_cast<std::uint32_t>(m_trie.size());
            it = children.insert(it, {id, next});
            m_trie.emplace_back(); // may move `children`; `next` stays valid
        }
        node = it->second;
    }
    ++m_trie[node].words;
    ++m_uppers[upper];
    return entry;
}

void LetterIndex::clear()
{
    m_ids.clear();
    m_runs.clear();
    m_trie.assign(1, Node{});
    m_uppers.clear();
}

LetterIndex::Pool LetterIndex::pool(const QString &mainWord) const
{
    Pool pool;
    pool.upper = mainWord.toUpper();
    pool.counts.assign(m_ids.size(), 0);
    for (const QChar c : pool.upper) {
        const auto it = m_ids.constFind(c.unicode());
        if (it == m_ids.constEnd())
            continue; // no stored word uses this letter
        ++pool.counts[it.value()];
        pool.mask |= bitOf(it.value());
    }
    return pool;
}

bool LetterIndex::fits(const Pool &pool, const Entry &entry, const QString &wordUpper) const
{
    if ((entry.mask & ~pool.mask) != 0 || entry.upperLength > pool.upper.size())
        return false;
    for (std::uint32_t r = entry.runBegin; r < entry.runBegin + entry.runCount; ++r) {
        const std::uint32_t id = m_runs[r] >> 16;
        if (id >= pool.counts.size() || pool.counts[id] < static_cast<int>(m_runs[r] & 0xFFFF))
            return false;
    }
    // Only a text of the same letters can be the main word itself.
    return entry.upperLength != pool.upper.size() || wordUpper != pool.upper;
}

std::int64_t LetterIndex::countFrom(std::uint32_t node, std::vector<int> &left) const
{
    std::int64_t total = m_trie[node].words;
    for (const auto &[id, child] : m_trie[node].children) {
        if (id < left.size() && left[id] > 0) {
            --left[id];
            total += countFrom(child, left);
            ++left[id];
        }
    }
    return total;
}

std::int64_t LetterIndex::countFits(const Pool &pool) const
{
    std::vector<int> left = pool.counts;
    left.resize(m_ids.size(), 0);
    // Every stored letter multiset inside the pool fits, except texts equal to
    // the main word itself; the empty path holds no word.
    return countFrom(0, left) - m_uppers.value(pool.upper, 0);
}
