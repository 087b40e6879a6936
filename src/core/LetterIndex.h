#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The letters of the stored words, kept so that the fit test and its counts
// need neither a copy nor a case conversion per word. Each distinct upper-case
// character gets a small id; a word is its sorted run of (id, count) pairs
// with a 64-bit mask of the ids present for a quick reject. A trie over the
// sorted letters, built when first asked for, answers "how many stored words
// fit" without a word-by-word walk. Every answer is that of
// MainModule::CanMakeWord.
class LetterIndex
{
public:
    // The letters of one text, upper-cased, as the fit test sees them.
    struct Pool {
        QString upper;
        std::vector<int> counts; // per id; letters no stored word uses are left out
        std::uint64_t mask = 0;
        bool unknownLetters = false; // a letter no stored word uses
    };

    struct Entry {
        std::uint64_t mask = 0;
        std::uint32_t runBegin = 0;
        std::uint16_t runCount = 0;
        std::uint16_t upperLength = 0;
    };

    Entry add(const QString &word);
    void clear();

    Pool pool(const QString &mainWord) const;
    // The same answer as CanMakeWord(mainWord, word) for the entry of `word`.
    bool fits(const Pool &pool, const Entry &entry, const QString &word) const;
    // The number of added words that fit.
    std::int64_t countFits(const Pool &pool) const;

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

    std::uint16_t idOf(char16_t c);
    int findId(char16_t c) const;
    void buildTrie() const;
    std::int64_t countFrom(std::uint32_t node, int *left, int depth, const Pool &pool,
                           std::int64_t &itself) const;

    // Ids of the first characters of Unicode (Latin, Cyrillic) without hashing.
    static constexpr char16_t kDirect = 0x500;
    std::array<std::uint16_t, kDirect> m_directIds{}; // id + 1; 0: none yet
    QHash<char16_t, std::uint16_t> m_otherIds;
    std::uint16_t m_idCount = 0;

    std::vector<std::uint32_t> m_runs;     // (id << 16) | count, per word in arrival order
    std::vector<std::uint32_t> m_keyBegin; // per word: its sorted ids in m_keys
    std::vector<std::uint16_t> m_keys;
    std::vector<QString> m_words; // per word, for the rare comparison with the main word

    mutable bool m_trieValid = false;
    mutable std::vector<Node> m_trie;
    mutable std::vector<NodeWords> m_nodeWords;
    mutable std::vector<std::uint32_t> m_sortedWords;
};
