#include "LetterIndex.h"

#include <algorithm>
#include <numeric>

namespace {

std::uint64_t bitOf(std::uint16_t id)
{
    return std::uint64_t{1} << (id % 64);
}

// The capital of a letter of the usual alphabet without a string copy; 0 for
// a character whose capital only QString::toUpper knows.
char16_t fastUpper(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if (c >= 0x0410 && c <= 0x042F)
        return c;
    if (c >= 0x0430 && c <= 0x044F)
        return char16_t(c - 0x20);
    if (c == 0x0401 || c == 0x0451)
        return 0x0401;
    return 0;
}

} // namespace

std::uint16_t LetterIndex::idOf(char16_t c)
{
    if (c < kDirect) {
        if (m_directIds[c] == 0)
            m_directIds[c] = ++m_idCount;
        return m_directIds[c] - 1;
    }
    const auto it = m_otherIds.constFind(c);
    if (it != m_otherIds.constEnd())
        return it.value();
    m_otherIds.insert(c, m_idCount);
    return m_idCount++;
}

int LetterIndex::findId(char16_t c) const
{
    if (c < kDirect)
        return static_cast<int>(m_directIds[c]) - 1;
    // Not value(c, -1): the ids are 16-bit, and -1 would come back as 65535.
    const auto it = m_otherIds.constFind(c);
    return it == m_otherIds.constEnd() ? -1 : static_cast<int>(it.value());
}

LetterIndex::Entry LetterIndex::add(const QString &word)
{
    const auto keyBegin = static_cast<std::uint32_t>(m_keys.size());
    bool fast = true;
    for (const QChar c : word) {
        const char16_t upper = fastUpper(c.unicode());
        if (upper == 0) {
            fast = false;
            break;
        }
        m_keys.push_back(idOf(upper));
    }
    if (!fast) {
        m_keys.resize(keyBegin);
        for (const QChar c : word.toUpper())
            m_keys.push_back(idOf(c.unicode()));
    }
    const auto keyEnd = m_keys.begin() + static_cast<std::ptrdiff_t>(m_keys.size());
    std::sort(m_keys.begin() + keyBegin, keyEnd);

    Entry entry;
    entry.runBegin = static_cast<std::uint32_t>(m_runs.size());
    entry.upperLength = static_cast<std::uint16_t>(m_keys.size() - keyBegin);
    for (std::size_t i = keyBegin; i < m_keys.size();) {
        std::size_t j = i;
        while (j < m_keys.size() && m_keys[j] == m_keys[i])
            ++j;
        m_runs.push_back((std::uint32_t{m_keys[i]} << 16) | static_cast<std::uint32_t>(j - i));
        ++entry.runCount;
        entry.mask |= bitOf(m_keys[i]);
        i = j;
    }
    m_keyBegin.push_back(keyBegin);
    m_words.push_back(word);
    m_trieValid = false;
    return entry;
}

void LetterIndex::clear()
{
    *this = LetterIndex();
}

LetterIndex::Pool LetterIndex::pool(const QString &mainWord) const
{
    Pool pool;
    pool.upper = mainWord.toUpper();
    pool.counts.assign(m_idCount, 0);
    for (const QChar c : pool.upper) {
        const int id = findId(c.unicode());
        if (id < 0) {
            pool.unknownLetters = true;
            continue;
        }
        ++pool.counts[id];
        pool.mask |= bitOf(static_cast<std::uint16_t>(id));
    }
    return pool;
}

bool LetterIndex::fits(const Pool &pool, const Entry &entry, const QString &word) const
{
    if ((entry.mask & ~pool.mask) != 0 || entry.upperLength > pool.upper.size())
        return false;
    for (std::uint32_t r = entry.runBegin; r < entry.runBegin + entry.runCount; ++r) {
        const std::uint32_t id = m_runs[r] >> 16;
        if (id >= pool.counts.size() || pool.counts[id] < static_cast<int>(m_runs[r] & 0xFFFF))
            return false;
    }
    // Only a text of the same letters can be the main word itself.
    return entry.upperLength != pool.upper.size() || word.toUpper() != pool.upper;
}

void LetterIndex::buildTrie() const
{
    const auto wordCount = static_cast<std::uint32_t>(m_words.size());

    // Paths take the rarest letters first: a main word most often lacks a
    // rare letter, and the count then leaves such a branch near the root.
    std::vector<std::uint32_t> frequency(m_idCount, 0);
    for (const std::uint16_t id : m_keys)
        ++frequency[id];
    std::vector<std::uint16_t> byRank(m_idCount);
    std::iota(byRank.begin(), byRank.end(), std::uint16_t{0});
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return frequency[a] < frequency[b]; });
    std::vector<std::uint16_t> rankOf(m_idCount);
    for (std::uint16_t r = 0; r < m_idCount; ++r)
        rankOf[byRank[r]] = r;
    std::vector<std::uint16_t> ranked(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        ranked[i] = rankOf[m_keys[i]];
    for (std::uint32_t w = 0; w < wordCount; ++w) {
        const std::uint32_t end =
            w + 1 < wordCount ? m_keyBegin[w + 1] : static_cast<std::uint32_t>(m_keys.size());
        std::sort(ranked.begin() + m_keyBegin[w], ranked.begin() + end);
    }
    auto keyOf = [&](std::uint32_t w) {
        const std::uint32_t end =
            w + 1 < wordCount ? m_keyBegin[w + 1] : static_cast<std::uint32_t>(m_keys.size());
        return std::pair{ranked.data() + m_keyBegin[w], ranked.data() + end};
    };
    m_sortedWords.resize(wordCount);
    std::iota(m_sortedWords.begin(), m_sortedWords.end(), 0u);
    std::sort(m_sortedWords.begin(), m_sortedWords.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto [a0, a1] = keyOf(a);
        const auto [b0, b1] = keyOf(b);
        return std::lexicographical_compare(a0, a1, b0, b1);
    });

    // Sorted keys share prefixes with their predecessor, so the preorder
    // array grows at its end only; `open` holds the path to the last node.
    m_trie.assign(1, Node{});
    m_nodeWords.assign(1, NodeWords{});
    std::vector<std::uint32_t> open{0};
    const std::uint16_t *prev0 = nullptr;
    const std::uint16_t *prev1 = nullptr;
    for (std::uint32_t s = 0; s < wordCount; ++s) {
        const auto [k0, k1] = keyOf(m_sortedWords[s]);
        std::size_t common = 0;
        while (prev0 + common < prev1 && k0 + common < k1 && prev0[common] == k0[common])
            ++common;
        const bool sameKey = prev0 != nullptr && prev0 + common == prev1 && k0 + common == k1;
        while (open.size() > common + 1) {
            m_trie[open.back()].end = static_cast<std::uint32_t>(m_trie.size());
            open.pop_back();
        }
        for (const std::uint16_t *k = k0 + common; k < k1; ++k) {
            Node node;
            node.id = byRank[*k];
            open.push_back(static_cast<std::uint32_t>(m_trie.size()));
            m_trie.push_back(node);
            m_nodeWords.emplace_back();
        }
        NodeWords &last = m_nodeWords[open.back()];
        if (!sameKey || last.end == 0)
            last.begin = s;
        last.end = s + 1;
        prev0 = k0;
        prev1 = k1;
    }
    while (!open.empty()) {
        m_trie[open.back()].end = static_cast<std::uint32_t>(m_trie.size());
        open.pop_back();
    }
    m_trieValid = true;
}

std::int64_t LetterIndex::countFrom(std::uint32_t node, int *left, int depth, const Pool &pool,
                                    std::int64_t &itself) const
{
    std::int64_t total = 0;
    for (std::uint32_t child = node + 1; child < m_trie[node].end; child = m_trie[child].end) {
        const Node &c = m_trie[child];
        int &count = left[c.id];
        if (count == 0)
            continue;
        --count;
        const NodeWords &words = m_nodeWords[child];
        total += words.end - words.begin;
        if (depth + 1 == static_cast<int>(pool.upper.size()) && !pool.unknownLetters) {
            // Every letter of the main word is used: these words are its
            // anagrams, and those equal to it do not fit.
            for (std::uint32_t s = words.begin; s < words.end; ++s)
                itself += m_words[m_sortedWords[s]].toUpper() == pool.upper;
        }
        total += countFrom(child, left, depth + 1, pool, itself);
        ++count;
    }
    return total;
}

std::int64_t LetterIndex::countFits(const Pool &pool) const
{
    if (!m_trieValid)
        buildTrie();
    std::vector<int> left = pool.counts;
    left.resize(m_idCount, 0);
    std::int64_t itself = 0;
    const std::int64_t total = countFrom(0, left.data(), 0, pool, itself);
    return total - itself;
}
