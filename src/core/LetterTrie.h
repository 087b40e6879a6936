#pragma once

#include "CountableWords.h"
#include "LetterIndex.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// A trie over the sorted letters of a set of words, for counting how many of
// them fit each of many main words without a word-by-word walk. The words are
// counted a part at a time, each part a trie of its own made and let go in
// turn, so that the counting never holds more than a part's trie beside the
// dictionary: a count is a sum over the words, and parts of words that share
// their rarest letters keep most of what one trie would share.
class LetterTrie
{
public:
    // At most this many words in one part's trie.
    static constexpr std::uint32_t PartWords = 1u << 16;

    // For each main word, the number of the words that fit it, the same as a
    // word-by-word count with LetterFit::fits. Empty when `stopped` says so.
    static std::vector<std::int64_t> countEach(const CountableWords &words,
                                               const QStringList &mainWords,
                                               const std::function<bool()> &stopped,
                                               std::uint32_t partWords = PartWords);

private:
    // The letters of one main word, as each part's count walks them.
    struct MainWord {
        std::uint32_t begin = 0; // in the ids of every main word, one after another
        std::uint32_t known = 0; // how many of its letters a stored word uses
        std::uint32_t size = 0;  // its upper-case text's length
    };
    // How the parts order a word's letters: rarest first.
    struct Ranks {
        std::vector<std::uint16_t> byRank;
        std::vector<std::uint16_t> rankOf;
    };

    struct GroupKeys;
    // The trie of the words order[first, last) of `keys`, sorted by key.
    LetterTrie(const LetterIndex &index, const GroupKeys &keys,
               const std::vector<std::uint32_t> &order, std::size_t first, std::size_t last,
               const Ranks &ranks);
    std::int64_t countFits(const MainWord &mainWord, const std::uint16_t *ids, int *left) const;

    // The trie in preorder: a node's first child follows it, and `end` is the
    // index just past its subtree, where its next sibling starts.
    // Kept small, as the count walks over many nodes it does not enter.
    struct Node {
        std::uint32_t end = 0;
        std::uint16_t id = 0;
    };
    // Per node: the words ending there, a range of m_sortedWords.
    struct NodeWords {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    std::int64_t countFrom(std::uint32_t node, int *left, std::uint32_t depth,
                           const MainWord &mainWord, const std::uint16_t *ids,
                           std::int64_t &itself) const;

    const LetterIndex &m_index;
    std::vector<Node> m_trie;
    std::vector<NodeWords> m_nodeWords;
    std::vector<std::uint32_t> m_sortedWords;
};
