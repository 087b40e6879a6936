#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The letters of the stored words, kept so that the fit test and its counts
// need neither a copy nor a case conversion per word. Each distinct upper-case
// character gets a small id; a word is its sorted run of (id, count) pairs
// with a 64-bit mask of the ids present for a quick reject. A trie over the
// sorted letters answers "how many stored words fit" without a word-by-word
// walk. Everything gives exactly the answers of MainModule::CanMakeWord.
class LetterIndex
{
public:
    // The letters of one text, upper-cased, as the fit test sees them.
    struct Pool {
        QString upper;
        std::vector<int> counts; // per id; ids unknown to the index are not kept
        std::uint64_t mask = 0;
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
    bool fits(const Pool &pool, const Entry &entry, const QString &wordUpper) const;
    // The number of added words that fit.
    std::int64_t countFits(const Pool &pool) const;

private:
    struct Node {
        std::vector<std::pair<std::uint16_t, std::uint32_t>> children; // id -> node, by id
        std::int64_t words = 0; // added words whose letters are exactly this path
    };

    std::uint16_t idOf(char16_t c);
    std::int64_t countFrom(std::uint32_t node, std::vector<int> &left) const;

    QHash<char16_t, std::uint16_t> m_ids;
    std::vector<std::uint32_t> m_runs; // (id << 16) | count
    std::vector<Node> m_trie{Node{}};
    QHash<QString, std::int64_t> m_uppers; // words per upper-case text
};
