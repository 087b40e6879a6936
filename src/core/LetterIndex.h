#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The stored words' texts and letters, kept so that neither the fit test
// nor the table needs a string of its own per word. Each distinct upper-case
// character gets a small id; a word is its text and its run of ids, in flat
// arrays filled in one pass as the words arrive. Every answer is that of
// LetterFit::fits.
//
// The words of a load are frozen once it ends and then shared by every copy
// of the index, never changed again: a copy (the hard level's counting takes
// one) costs only the words added since.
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
        std::vector<int> counts;        // per id; letters no stored word uses are left out
        std::vector<std::uint16_t> ids; // of `upper`, in its order, when all are known
        std::uint64_t mask = 0;
        bool unknownLetters = false;   // a letter no stored word uses
        mutable std::vector<int> left; // scratch of the fit test
    };

    static std::uint64_t bitOf(std::uint32_t id) { return std::uint64_t{1} << (id % 64); }

    // Stores `word` as word number size() and returns it; its mask of ids
    // goes to `mask`.
    std::uint32_t add(QStringView word, std::uint64_t &mask);
    // What is stored so far is shared by every later copy and never changed.
    void freeze();
    // Room for `characters` more characters in `words` more words.
    void reserve(std::size_t characters, std::size_t words);
    void clear();
    std::uint32_t size() const { return m_frozenSize + m_own.size(); }

    const Ids &ids() const { return m_ids; }
    Pool pool(QStringView mainWord) const;
    // The same answer as LetterFit::fits(mainWord, word) for word number `n`,
    // whose mask of ids is `mask`.
    bool fits(const Pool &pool, std::uint32_t n, std::uint64_t mask) const;

    QStringView text(std::uint32_t n) const
    {
        const Part &part = partOf(n);
        return {part.text.data() + part.textBegin[n], part.textBegin[n + 1] - part.textBegin[n]};
    }
    // The upper-case letter ids of word number `n`, in the word's order.
    const std::uint16_t *lettersBegin(std::uint32_t n) const
    {
        const Part &part = partOf(n);
        return part.letters.data() + part.letterBegin[n];
    }
    const std::uint16_t *lettersEnd(std::uint32_t n) const
    {
        const Part &part = partOf(n);
        return part.letters.data() + part.letterBegin[n + 1];
    }
    // The letters of word `n` are those of `pool` in the same order: the
    // word is the main word itself, whatever its case.
    bool isItself(const Pool &pool, std::uint32_t n) const;

private:
    // Words one after another; each begins array holds one more entry, the
    // end of the last word.
    struct Part {
        std::vector<char16_t> text;
        std::vector<std::uint32_t> textBegin{0};
        std::vector<std::uint16_t> letters;
        std::vector<std::uint32_t> letterBegin{0};
        std::uint32_t size() const { return static_cast<std::uint32_t>(textBegin.size() - 1); }
    };
    // The part word `n` is in; `n` becomes its number there.
    const Part &partOf(std::uint32_t &n) const
    {
        if (n < m_frozenSize)
            return *m_frozen;
        n -= m_frozenSize;
        return m_own;
    }

    Ids m_ids;
    std::shared_ptr<const Part> m_frozen;
    std::uint32_t m_frozenSize = 0;
    Part m_own;
};
