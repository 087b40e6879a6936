#pragma once

#include "LetterIndex.h"

#include <QString>

#include <cstdint>
#include <vector>

// A trie over the sorted letters of a fixed set of words, for counting how
// many of them fit each of many main words without a word-by-word walk. It is
// built from a letter index and keeps what it needs, so that it can be used
// (on another thread, too) while the index goes on growing.
class LetterTrie
{
public:
    // `texts[n]` is the text of word number n of the index; an empty one
    // marks a number no stored word has any more.
    LetterTrie(const LetterIndex &index, std::vector<QString> texts);

    // The number of words that fit `mainWord`, the same as a word-by-word
    // count with LetterFit::fits.
    std::int64_t countFits(const QString &mainWord) const;

private:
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

    std::int64_t countFrom(std::uint32_t node, int *left, int depth, const LetterIndex::Pool &pool,
                           std::int64_t &itself) const;

    LetterIndex::Ids m_ids;
    std::vector<QString> m_texts;
    std::vector<Node> m_trie;
    std::vector<NodeWords> m_nodeWords;
    std::vector<std::uint32_t> m_sortedWords;
};
