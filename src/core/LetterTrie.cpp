#include "LetterTrie.h"

#include <algorithm>
#include <numeric>

LetterTrie::LetterTrie(const LetterIndex &index, std::vector<QString> texts)
    : m_ids(index.ids())
    , m_texts(std::move(texts))
{
    const std::uint32_t idCount = m_ids.count();
    const auto wordCount = static_cast<std::uint32_t>(m_texts.size());
    const std::vector<std::uint16_t> &letters = index.letters();
    const std::vector<std::uint32_t> &begins = index.begins();
    const auto keyEndOf = [&](std::uint32_t w) {
        return w + 1 < index.size() ? begins[w + 1] : static_cast<std::uint32_t>(letters.size());
    };

    // Paths take the rarest letters first: a main word most often lacks a
    // rare letter, and the count then leaves such a branch near the root.
    std::vector<std::uint32_t> frequency(idCount, 0);
    const std::uint32_t lettersEnd = wordCount == 0 ? 0 : keyEndOf(wordCount - 1);
    for (std::uint32_t i = 0; i < lettersEnd; ++i)
        ++frequency[letters[i]];
    std::vector<std::uint16_t> byRank(idCount);
    std::iota(byRank.begin(), byRank.end(), std::uint16_t{0});
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return frequency[a] < frequency[b]; });
    std::vector<std::uint16_t> rankOf(idCount);
    for (std::uint32_t r = 0; r < idCount; ++r)
        rankOf[byRank[r]] = static_cast<std::uint16_t>(r);
    std::vector<std::uint16_t> ranked(lettersEnd);
    for (std::uint32_t i = 0; i < lettersEnd; ++i)
        ranked[i] = rankOf[letters[i]];
    for (std::uint32_t w = 0; w < wordCount; ++w)
        std::sort(ranked.begin() + begins[w], ranked.begin() + keyEndOf(w));
    auto keyOf = [&](std::uint32_t w) {
        return std::pair{ranked.data() + begins[w], ranked.data() + keyEndOf(w)};
    };
    // An empty text is a word taken out of the dictionary: it is left out.
    m_sortedWords.reserve(wordCount);
    for (std::uint32_t w = 0; w < wordCount; ++w) {
        if (!m_texts[w].isEmpty())
            m_sortedWords.push_back(w);
    }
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
    const auto sortedCount = static_cast<std::uint32_t>(m_sortedWords.size());
    for (std::uint32_t s = 0; s < sortedCount; ++s) {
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
}

std::int64_t LetterTrie::countFrom(std::uint32_t node, int *left, int depth,
                                   const LetterIndex::Pool &pool, std::int64_t &itself) const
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
                itself += m_texts[m_sortedWords[s]].toUpper() == pool.upper;
        }
        total += countFrom(child, left, depth + 1, pool, itself);
        ++count;
    }
    return total;
}

std::int64_t LetterTrie::countFits(const QString &mainWord) const
{
    LetterIndex::Pool pool;
    pool.upper = mainWord.toUpper();
    std::vector<int> left(m_ids.count(), 0);
    for (const QChar c : pool.upper) {
        const int id = m_ids.find(c.unicode());
        if (id < 0)
            pool.unknownLetters = true;
        else
            ++left[id];
    }
    std::int64_t itself = 0;
    const std::int64_t total = countFrom(0, left.data(), 0, pool, itself);
    return total - itself;
}
