#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The letters of the stored words, kept so that the fit test needs neither a
// copy nor a case conversion per word. Each distinct upper-case character gets
// a small id; a word is its run of ids, in flat arrays filled in one pass as
// the words arrive, with a 64-bit mask of the ids present for a quick reject.
// Every answer is that of LetterFit::fits.
class LetterIndex
{
public:
    // Upper-case character -> id, in order of first appearance.
    class Ids
    {
    public:
        std::uint16_t idOf(char16_t upper)
        {
            if (upper < kDirect && m_direct[upper] != 0)
                return m_direct[upper] - 1;
            return newOrOtherId(upper);
        }
        int find(char16_t upper) const;
        std::uint32_t count() const { return m_count; }

    private:
        std::uint16_t newOrOtherId(char16_t upper);
        // The first characters of Unicode (Latin, Cyrillic) without hashing.
        static constexpr char16_t kDirect = 0x500;
        std::array<std::uint16_t, kDirect> m_direct{}; // id + 1; 0: none yet
        QHash<char16_t, std::uint16_t> m_other;
        std::uint32_t m_count = 0;
    };

    // The letters of one text, upper-cased, as the fit test sees them.
    struct Pool {
        QString upper;
        std::vector<int> counts; // per id; letters no stored word uses are left out
        std::uint64_t mask = 0;
        bool unknownLetters = false;   // a letter no stored word uses
        mutable std::vector<int> left; // scratch of the fit test
    };

    static std::uint64_t bitOf(std::uint32_t id) { return std::uint64_t{1} << (id % 64); }

    // Stores the letters of `word` as word number size() and returns it.
    std::uint32_t add(const QString &word);
    void clear();
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_mask.size()); }

    const Ids &ids() const { return m_ids; }
    Pool pool(const QString &mainWord) const;
    // The same answer as LetterFit::fits(mainWord, word) for word number `n`.
    bool fits(const Pool &pool, std::uint32_t n, const QString &word) const;

    // The upper-case letter ids of word number `n`, in the word's order.
    const std::uint16_t *lettersBegin(std::uint32_t n) const
    {
        return m_letters.data() + m_begin[n];
    }
    const std::uint16_t *lettersEnd(std::uint32_t n) const
    {
        return m_letters.data() + (n + 1 < size() ? m_begin[n + 1] : m_letters.size());
    }
    const std::vector<std::uint16_t> &letters() const { return m_letters; }
    const std::vector<std::uint32_t> &begins() const { return m_begin; }

private:
    Ids m_ids;
    std::vector<std::uint16_t> m_letters; // every word's ids, one after another
    std::vector<std::uint32_t> m_begin;   // per word: where its ids start
    std::vector<std::uint64_t> m_mask;    // per word
};
