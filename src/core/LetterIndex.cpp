/*
 * Turns words into runs of small letter ids and tests, by counting ids, whether a word can be made
 * from a main word. New words are appended to m_own, and freeze() moves or merges them into the
 * shared m_frozen without changing their numbers. For a test, pool() counts the main word's
 * letters once, and fits() then takes each word's letters from the pool's scratch counts and puts
 * them back.
 */
#include "LetterIndex.h"

#include <algorithm>

namespace {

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

// Both tables draw on the same counter, so ids run from 0 without gaps. The direct table stores id
// + 1: the first character of all is stored as 1 and returned as 0.
std::uint16_t LetterIndex::Ids::newOrOtherId(char16_t c)
{
    if (c < kDirect) {
        if (m_direct[c] == 0)
            m_direct[c] = static_cast<std::uint16_t>(++m_count);
        return m_direct[c] - 1;
    }
    const auto it = m_other.constFind(c);
    if (it != m_other.constEnd())
        return it.value();
    m_other.insert(c, static_cast<std::uint16_t>(m_count));
    return static_cast<std::uint16_t>(m_count++);
}

int LetterIndex::Ids::find(char16_t c) const
{
    if (c < kDirect)
        return static_cast<int>(m_direct[c]) - 1;
    // Not value(c, -1): the ids are 16-bit, and -1 would come back as 65535.
    const auto it = m_other.constFind(c);
    return it == m_other.constEnd() ? -1 : static_cast<int>(it.value());
}

std::uint32_t LetterIndex::add(QStringView word, std::uint64_t &mask)
{
    Part &part = m_own;
    const auto begin = part.letters.size();
    const auto length = std::size_t(word.size());
    mask = 0;
    bool fast = true;
    // One id per character is assumed here, which lets the loop write through a plain pointer.
    part.letters.resize(begin + length);
    std::uint16_t *out = part.letters.data() + begin;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t upper = fastUpper(word[qsizetype(i)].unicode());
        if (upper == 0) {
            fast = false;
            break;
        }
        const std::uint16_t id = m_ids.idOf(upper);
        out[i] = id;
        mask |= bitOf(id);
    }
    if (!fast) {
        // Capitals may be longer than the text (ß becomes SS), so the half-written run is dropped
        // and the whole word is done again by appending. This is why letters and text have
        // separate begin arrays.
        part.letters.resize(begin);
        mask = 0;
        for (const QChar c : word.toString().toUpper()) {
            const std::uint16_t id = m_ids.idOf(c.unicode());
            part.letters.push_back(id);
            mask |= bitOf(id);
        }
    }
    part.text.insert(part.text.end(), word.utf16(), word.utf16() + word.size());
    part.textBegin.push_back(static_cast<std::uint32_t>(part.text.size()));
    part.letterBegin.push_back(static_cast<std::uint32_t>(part.letters.size()));
    return size() - 1;
}

void LetterIndex::freeze()
{
    if (m_own.size() == 0)
        return;
    if (m_frozen) {
        // Rare: a second load's worth on top of the first, merged once.
        auto merged = std::make_shared<Part>(*m_frozen);
        const auto textBase = static_cast<std::uint32_t>(merged->text.size());
        const auto letterBase = static_cast<std::uint32_t>(merged->letters.size());
        merged->text.insert(merged->text.end(), m_own.text.begin(), m_own.text.end());
        merged->letters.insert(merged->letters.end(), m_own.letters.begin(), m_own.letters.end());
        // Entry 0 is skipped because the frozen part's last entry already marks that start. With
        // 10 frozen characters, own begins 0, 3, 7 add 13 and 17.
        for (std::size_t i = 1; i < m_own.textBegin.size(); ++i) {
            merged->textBegin.push_back(textBase + m_own.textBegin[i]);
            merged->letterBegin.push_back(letterBase + m_own.letterBegin[i]);
        }
        m_frozen = std::move(merged);
    } else {
        // Moved, not shrunk: room reserved and never written takes no memory.
        m_frozen = std::make_shared<const Part>(std::move(m_own));
    }
    m_frozenSize = m_frozen->size();
    // A moved-from Part may lack the leading 0 in its begin arrays, on which size() and the next
    // add() rely.
    m_own = Part{};
}

void LetterIndex::reserve(std::size_t characters, std::size_t words)
{
    m_own.text.reserve(m_own.text.size() + characters);
    m_own.letters.reserve(m_own.letters.size() + characters);
    m_own.textBegin.reserve(m_own.textBegin.size() + words);
    m_own.letterBegin.reserve(m_own.letterBegin.size() + words);
}

void LetterIndex::clear()
{
    *this = LetterIndex();
}

LetterIndex::Pool LetterIndex::pool(QStringView mainWord) const
{
    Pool pool;
    pool.upper = mainWord.toString().toUpper();
    pool.counts.assign(m_ids.count(), 0);
    pool.ids.reserve(std::size_t(pool.upper.size()));
    for (const QChar c : pool.upper) {
        const int id = m_ids.find(c.unicode());
        if (id < 0) {
            // The letter gets no id, so `ids` is no longer the full main word; the flag keeps
            // isItself() from comparing against it.
            pool.unknownLetters = true;
            continue;
        }
        ++pool.counts[id];
        pool.ids.push_back(static_cast<std::uint16_t>(id));
        pool.mask |= bitOf(static_cast<std::uint32_t>(id));
    }
    // Between calls of fits(), `left` equals `counts`, padded with zeros for later ids.
    pool.left = pool.counts;
    return pool;
}

bool LetterIndex::isItself(const Pool &pool, std::uint32_t n) const
{
    // A letter no stored word has cannot be in word `n`.
    if (pool.unknownLetters)
        return false;
    const std::uint16_t *const first = lettersBegin(n);
    const std::uint16_t *const last = lettersEnd(n);
    return std::size_t(last - first) == pool.ids.size() &&
           std::equal(first, last, pool.ids.begin());
}

bool LetterIndex::fits(const Pool &pool, std::uint32_t n, std::uint64_t mask) const
{
    // Ids 64 apart share a bit, such as 3 and 67, so the mask can prove a letter absent but not
    // present. Words that pass still need the count below.
    if ((mask & ~pool.mask) != 0)
        return false;
    const std::uint16_t *const first = lettersBegin(n);
    const std::uint16_t *const last = lettersEnd(n);
    if (last - first > pool.upper.size())
        return false;
    // Words stored after the pool was made may bring ids it has no room for.
    std::vector<int> &left = pool.left;
    if (left.size() < m_ids.count())
        left.resize(m_ids.count(), 0);
    const std::uint16_t *p = first;
    for (; p != last; ++p) {
        if (--left[*p] < 0)
            break;
    }
    const bool enough = p == last;
    // The letter that ran short was taken too, so it is given back as well. With one A in the
    // pool, the word AAB stops at the second A with -1, and two steps back restore 1. As the
    // scratch is written even in this const method, one pool cannot serve two threads at once.
    for (const std::uint16_t *q = first; q != p + (enough ? 0 : 1); ++q)
        ++left[*q];
    if (!enough)
        return false;
    // Only a text of the same letters can be the main word itself.
    return last - first != pool.upper.size() || !isItself(pool, n);
}
