/*
 * Counts, for many main words at once, how many stored words each can make, by walking tries of
 * sorted letters instead of testing word by word. countEach() ranks the letters by rarity, splits
 * the words into groups by their rarest letter, sorts each group's keys and builds one trie per
 * slice of a group. countFits() then walks that trie for each main word and adds to its sum. One
 * array of letter counts serves all these walks, so each walk must leave it at zero.
 */
#include "LetterTrie.h"

#include <algorithm>
#include <numeric>

// The words of one group (those whose rarest letter is the same), each with
// its letters as ranks, sorted: the key its path in the trie follows.
struct LetterTrie::GroupKeys {
    std::vector<std::uint32_t> numbers;  // per word of the group
    std::vector<std::uint32_t> begin{0}; // where its key starts in `ranked`; one more at the end
    std::vector<std::uint16_t> ranked;

    // `at` is a position within the group, not a word number; `numbers` translates between the
    // two.
    const std::uint16_t *keyBegin(std::uint32_t at) const { return ranked.data() + begin[at]; }
    const std::uint16_t *keyEnd(std::uint32_t at) const { return ranked.data() + begin[at + 1]; }
};

std::vector<std::int64_t> LetterTrie::countEach(const CountableWords &words,
                                                const QStringList &mainWords,
                                                const std::function<bool()> &stopped,
                                                std::uint32_t partWords)
{
    if (mainWords.isEmpty())
        return {};
    const LetterIndex &index = words.index;
    const std::uint32_t idCount = index.ids().count();
    const std::uint32_t wordCount = index.size();
    // Removed words stay in the index and keep their numbers, so they are masked out here rather
    // than skipped by renumbering.
    std::vector<bool> counted(wordCount, true);
    for (const std::uint32_t n : words.removed)
        counted[n] = false;

    // Paths take the rarest letters first: a main word most often lacks a
    // rare letter, and the count then leaves such a branch near the root.
    std::vector<std::uint32_t> frequency(idCount, 0);
    for (std::uint32_t n = 0; n < wordCount; ++n) {
        if (!counted[n])
            continue;
        for (const std::uint16_t *p = index.lettersBegin(n); p != index.lettersEnd(n); ++p)
            ++frequency[*p];
    }
    Ranks ranks;
    ranks.byRank.resize(idCount);
    std::iota(ranks.byRank.begin(), ranks.byRank.end(), std::uint16_t{0});
    // Equal frequencies keep the order of their ids. With ids 0, 1, 2 used 5, 1 and 3 times,
    // byRank is 1, 2, 0 and rankOf is its inverse, 2, 0, 1.
    std::stable_sort(ranks.byRank.begin(), ranks.byRank.end(),
                     [&](std::uint16_t a, std::uint16_t b) { return frequency[a] < frequency[b]; });
    ranks.rankOf.resize(idCount);
    for (std::uint32_t r = 0; r < idCount; ++r)
        ranks.rankOf[ranks.byRank[r]] = static_cast<std::uint16_t>(r);

    // Every main word's letters, once.
    std::vector<MainWord> mains;
    std::vector<std::uint16_t> mainIds;
    mains.reserve(std::size_t(mainWords.size()));
    for (const QString &mainWord : mainWords) {
        const QString upper = mainWord.toUpper();
        MainWord main;
        // An offset rather than a pointer, since mainIds may move in memory as it grows.
        main.begin = static_cast<std::uint32_t>(mainIds.size());
        main.size = static_cast<std::uint32_t>(upper.size());
        for (const QChar c : upper) {
            const int id = index.ids().find(c.unicode());
            // A letter without an id cannot occur in a stored word, so leaving it out loses no
            // fit. It still counts in `size`, which tells that the main word itself is not stored.
            if (id >= 0) {
                mainIds.push_back(static_cast<std::uint16_t>(id));
                ++main.known;
            }
        }
        mains.push_back(main);
    }

    // A word's group is its rarest letter, the rarer ones past the last
    // group sharing it; a word not counted has none.
    constexpr std::uint8_t kNoGroup = 0xFF;
    constexpr std::uint32_t kGroups = kNoGroup;
    std::vector<std::uint8_t> group(wordCount, kNoGroup);
    std::vector<std::uint32_t> groupSize(kGroups, 0);
    for (std::uint32_t n = 0; n < wordCount; ++n) {
        if (!counted[n] || index.lettersBegin(n) == index.lettersEnd(n))
            continue;
        std::uint16_t rarest = 0xFFFF;
        for (const std::uint16_t *p = index.lettersBegin(n); p != index.lettersEnd(n); ++p)
            rarest = std::min(rarest, ranks.rankOf[*p]);
        // Groups run from 0 to 254, which leaves 0xFF free to mean none. Rank 3 gives group 3,
        // while rank 300 lands in group 254 with the other high ranks.
        group[n] = static_cast<std::uint8_t>(std::min<std::uint32_t>(rarest, kGroups - 1));
        ++groupSize[group[n]];
    }
    counted = {};

    std::vector<std::int64_t> counts(std::size_t(mainWords.size()), 0);
    std::vector<int> left(idCount, 0);
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        if (groupSize[g] == 0)
            continue;
        // Keys are held for one group at a time, at the price of a pass over the group numbers for
        // each group that has words.
        GroupKeys keys;
        keys.numbers.reserve(groupSize[g]);
        keys.begin.reserve(groupSize[g] + 1);
        for (std::uint32_t n = 0; n < wordCount; ++n) {
            if (group[n] != g)
                continue;
            keys.numbers.push_back(n);
            const auto at = keys.ranked.size();
            for (const std::uint16_t *p = index.lettersBegin(n); p != index.lettersEnd(n); ++p)
                keys.ranked.push_back(ranks.rankOf[*p]);
            // Only the letters just appended are sorted. Anagrams thereby get equal keys and will
            // end at the same node.
            std::sort(keys.ranked.begin() + std::ptrdiff_t(at), keys.ranked.end());
            keys.begin.push_back(static_cast<std::uint32_t>(keys.ranked.size()));
        }
        std::vector<std::uint32_t> order(keys.numbers.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::lexicographical_compare(keys.keyBegin(a), keys.keyEnd(a), keys.keyBegin(b),
                                                keys.keyEnd(b));
        });
        // Parts of the sorted group: neighbours share the longest paths.
        for (std::size_t first = 0; first < order.size(); first += partWords) {
            // Asked before each part, so a stop takes effect after the current trie is done. The
            // sums so far are dropped, as they would cover only some of the words.
            if (stopped())
                return {};
            // partWords must be above zero, or the loop would not advance. A group of 150000 words
            // with parts of 65536 makes three tries, the last of 18928 words.
            const std::size_t last = std::min<std::size_t>(order.size(), first + partWords);
            const LetterTrie trie(index, keys, order, first, last, ranks);
            // Each counted word lies in one part only, so adding up the parts counts no word
            // twice.
            for (std::size_t m = 0; m < mains.size(); ++m)
                counts[m] += trie.countFits(mains[m], mainIds.data() + mains[m].begin, left.data());
        }
    }
    return counts;
}

// `keys`, `order` and `ranks` are read only while building. The index is kept by reference and
// must outlive the trie.
LetterTrie::LetterTrie(const LetterIndex &index, const GroupKeys &keys,
                       const std::vector<std::uint32_t> &order, std::size_t first, std::size_t last,
                       const Ranks &ranks)
    : m_index(index)
{
    m_sortedWords.reserve(last - first);
    // Sorted keys share prefixes with their predecessor, so the preorder
    // array grows at its end only; `open` holds the path to the last node.
    m_trie.assign(1, Node{});
    // Runs parallel to m_trie, so both must grow together; entry 0 belongs to the root.
    m_nodeWords.assign(1, NodeWords{});
    std::vector<std::uint32_t> open{0};
    const std::uint16_t *prev0 = nullptr;
    const std::uint16_t *prev1 = nullptr;
    for (std::size_t i = first; i < last; ++i) {
        const auto s = static_cast<std::uint32_t>(i - first);
        const std::uint32_t at = order[i];
        m_sortedWords.push_back(keys.numbers[at]);
        const std::uint16_t *const k0 = keys.keyBegin(at);
        const std::uint16_t *const k1 = keys.keyEnd(at);
        std::size_t common = 0;
        // Finds how much of the previous path can be reused. After key 1 4 7, key 1 4 9 shares two
        // nodes: the node for 7 is closed and one for 9 is appended.
        while (prev0 + common < prev1 && k0 + common < k1 && prev0[common] == k0[common])
            ++common;
        const bool sameKey = prev0 != nullptr && prev0 + common == prev1 && k0 + common == k1;
        while (open.size() > common + 1) {
            // All nodes below this one have been appended by now, so the current size is the end
            // of its subtree. The root at the bottom of `open` is why one more entry than `common`
            // stays.
            m_trie[open.back()].end = static_cast<std::uint32_t>(m_trie.size());
            open.pop_back();
        }
        for (const std::uint16_t *k = k0 + common; k < k1; ++k) {
            Node node;
            node.id = ranks.byRank[*k];
            open.push_back(static_cast<std::uint32_t>(m_trie.size()));
            m_trie.push_back(node);
            m_nodeWords.emplace_back();
        }
        // The node of the key's last letter. Equal keys are neighbours in the sorted order, so the
        // words ending at a node form one unbroken range, which a repeated key only extends.
        NodeWords &lastWords = m_nodeWords[open.back()];
        if (!sameKey || lastWords.end == 0)
            lastWords.begin = s;
        lastWords.end = s + 1;
        prev0 = k0;
        prev1 = k1;
    }
    while (!open.empty()) {
        m_trie[open.back()].end = static_cast<std::uint32_t>(m_trie.size());
        open.pop_back();
    }
}

// Sums the words below `node` whose letters `left` can still supply. Each step down uses up one
// letter, so the recursion goes no deeper than the main word's known letters.
std::int64_t LetterTrie::countFrom(std::uint32_t node, int *left, std::uint32_t depth,
                                   const MainWord &mainWord, const std::uint16_t *ids,
                                   std::int64_t &itself) const
{
    std::int64_t total = 0;
    // The first child sits right after its parent, and `end` leads to the next sibling, or to the
    // parent's own end after the last child.
    for (std::uint32_t child = node + 1; child < m_trie[node].end; child = m_trie[child].end) {
        const Node &c = m_trie[child];
        int &count = left[c.id];
        // Every word in this subtree needs the letter, so the whole branch is passed over.
        if (count == 0)
            continue;
        --count;
        const NodeWords &words = m_nodeWords[child];
        total += words.end - words.begin;
        if (depth + 1 == mainWord.size && mainWord.known == mainWord.size) {
            // Every letter of the main word is used: these words are its
            // anagrams, and those with its letters in its order are the
            // main word itself, which does not fit.
            for (std::uint32_t s = words.begin; s < words.end; ++s) {
                const std::uint32_t w = m_sortedWords[s];
                // Compares the letters in the word's own order, not the sorted key. For the main
                // word КОТ, the stored words КОТ and ТОК end at one node, but only КОТ adds 1
                // here.
                itself += std::equal(m_index.lettersBegin(w), m_index.lettersEnd(w), ids);
            }
        }
        total += countFrom(child, left, depth + 1, mainWord, ids, itself);
        // Gives the letter back before the next sibling is tried; `count` still refers to the same
        // slot because the recursion does not resize the array.
        ++count;
    }
    return total;
}

std::int64_t LetterTrie::countFits(const MainWord &mainWord, const std::uint16_t *ids,
                                   int *left) const
{
    // `left` must come in all zero. A letter that occurs twice in the main word gets a count of 2,
    // so a path may take it twice.
    for (std::uint32_t i = 0; i < mainWord.known; ++i)
        ++left[ids[i]];
    std::int64_t itself = 0;
    const std::int64_t total = countFrom(0, left, 0, mainWord, ids, itself);
    for (std::uint32_t i = 0; i < mainWord.known; ++i)
        --left[ids[i]];
    // The walk counts the main word along with its anagrams, so it is taken off here: КОТ and ТОК
    // give a total of 2, less 1 for КОТ itself.
    return total - itself;
}
