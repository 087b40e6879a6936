#include "LetterIndex.h"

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

std::uint32_t LetterIndex::add(const QString &word)
{
    const auto begin = m_letters.size();
    std::uint64_t mask = 0;
    bool fast = true;
    for (const QChar c : word) {
        const char16_t upper = fastUpper(c.unicode());
        if (upper == 0) {
            fast = false;
            break;
        }
        const std::uint16_t id = m_ids.idOf(upper);
        m_letters.push_back(id);
        mask |= bitOf(id);
    }
    if (!fast) {
        m_letters.resize(begin);
        mask = 0;
        for (const QChar c : word.toUpper()) {
            const std::uint16_t id = m_ids.idOf(c.unicode());
            m_letters.push_back(id);
            mask |= bitOf(id);
        }
    }
    m_begin.push_back(static_cast<std::uint32_t>(begin));
    m_mask.push_back(mask);
    return size() - 1;
}

void LetterIndex::clear()
{
    *this = LetterIndex();
}

LetterIndex::Pool LetterIndex::pool(const QString &mainWord) const
{
    Pool pool;
    pool.upper = mainWord.toUpper();
    pool.counts.assign(m_ids.count(), 0);
    for (const QChar c : pool.upper) {
        const int id = m_ids.find(c.unicode());
        if (id < 0) {
            pool.unknownLetters = true;
            continue;
        }
        ++pool.counts[id];
        pool.mask |= bitOf(static_cast<std::uint32_t>(id));
    }
    pool.left = pool.counts;
    return pool;
}

bool LetterIndex::fits(const Pool &pool, std::uint32_t n, const QString &word) const
{
    if ((m_mask[n] & ~pool.mask) != 0)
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
    for (const std::uint16_t *q = first; q != p + (enough ? 0 : 1); ++q)
        ++left[*q];
    if (!enough)
        return false;
    // Only a text of the same letters can be the main word itself.
    return last - first != pool.upper.size() || word.toUpper() != pool.upper;
}
