#include "Dictionary.h"

#include "UsedWordList.h"

#include <algorithm>

namespace {

std::uint64_t mix(std::uint64_t x)
{
    // The finaliser of splitmix64.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t wordHash(QStringView word)
{
    std::uint64_t h = 0xCBF29CE484222325ull; // FNV-1a over the UTF-16 units
    for (const QChar c : word) {
        h ^= c.unicode();
        h *= 0x100000001B3ull;
    }
    return h;
}

// What one stored copy of a word adds to each of the two sums of the
// content key.
struct KeyShare {
    std::uint64_t sum;
    std::uint64_t mix;
};

KeyShare keyShare(QStringView word)
{
    const std::uint64_t h = wordHash(word);
    return {mix(h), mix(h ^ 0x9E3779B97F4A7C15ull) * 3 + (h >> 17)};
}

} // namespace

QString Dictionary::linesNotRead(const QString &fileName, qsizetype lines)
{
    const qsizetype lastTwo = lines % 100;
    const qsizetype last = lines % 10;
    const bool one = last == 1 && lastTwo != 11;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    const QString count = one   ? QStringLiteral("%1 строка не прочитана")
                          : few ? QStringLiteral("%1 строки не прочитаны")
                                : QStringLiteral("%1 строк не прочитано");
    // "в ней" for the one line, "в них" for the others.
    return QStringLiteral("В %1 %2: в %3 есть байты, которые не читаются как текст UTF-8.")
        .arg(fileName, count.arg(lines), one ? QStringLiteral("ней") : QStringLiteral("них"));
}

Dictionary::LoadResult Dictionary::load(const ItemReader &readItems, const QString &fileName)
{
    clear();
    LoadResult result;
    // Each item goes into the table and the index as soon as it is read,
    // while its text is still in the cache.
    const DataFile::ReadResult read = readItems(
        [&](QStringView item) {
            // Empty lines and items the table has no bucket for are left out.
            if (!addToTable(item))
                ++result.skipped;
        },
        [this](qsizetype bytes) { reserve(bytes); });
    if (!read.ok) {
        clear();
        result.error = read.error;
        return result;
    }
    // Shared from now on by the copies the hard level's counting takes.
    m_index.freeze();
    m_encoding = read.encoding;
    result.badLines = read.badLines;
    result.ok = true;
    const QString &name = fileName;
    if (read.badLines > 0)
        result.warning = linesNotRead(name, read.badLines);
    else if (totalCount() == 0)
        result.warning =
            QStringLiteral("Файл %1: словарь пуст, компьютеру нечего сказать.").arg(name);
    return result;
}

void Dictionary::clear()
{
    for (Bucket &bucket : m_buckets)
        bucket = Bucket{};
    m_index.clear();
    m_encoding = DataFile::Encoding::Ascii;
    m_keySum = 0;
    m_keyMix = 0;
}

void Dictionary::reserve(qsizetype bytes)
{
    // A word takes at least three bytes of its file (two letters and a line
    // end); the index's own guess of its characters is the file's size.
    m_index.reserve(std::size_t(bytes), std::size_t(bytes / 8));
}

qsizetype Dictionary::wordCount(int length) const
{
    return isStorableLength(length) ? qsizetype(m_buckets[length].numbers.size()) : 0;
}

QString Dictionary::words(qsizetype slot, int length) const
{
    return wordView(slot, length).toString();
}

QStringView Dictionary::wordView(qsizetype slot, int length) const
{
    return m_index.text(m_buckets.at(length).numbers.at(std::size_t(slot - 1)));
}

qsizetype Dictionary::totalCount() const
{
    qsizetype total = 0;
    for (const Bucket &bucket : m_buckets)
        total += qsizetype(bucket.numbers.size());
    return total;
}

bool Dictionary::contains(QStringView text) const
{
    if (!isStorableLength(text.size()))
        return false;
    const Bucket &bucket = m_buckets[text.size()];
    return std::any_of(bucket.numbers.begin(), bucket.numbers.end(),
                       [&](std::uint32_t n) { return m_index.text(n) == text; });
}

bool Dictionary::addToTable(QStringView text)
{
    if (!isStorableLength(text.size()))
        return false;
    Bucket &bucket = m_buckets[text.size()];
    std::uint64_t mask = 0;
    bucket.numbers.push_back(m_index.add(text, mask));
    bucket.masks.push_back(mask);
    const KeyShare share = keyShare(text);
    m_keySum += share.sum;
    m_keyMix += share.mix;
    return true;
}

qsizetype Dictionary::removeFromTable(const QString &text)
{
    if (!isStorableLength(text.size()))
        return 0;
    // Taken out of the bucket alone: their letters stay in the index,
    // numbered but no longer referred to, so that the index is never made
    // again on the window's thread (it is at the next load).
    Bucket &bucket = m_buckets[text.size()];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bucket.numbers.size(); ++i) {
        if (m_index.text(bucket.numbers[i]) == text)
            continue;
        if (kept != i) {
            bucket.numbers[kept] = bucket.numbers[i];
            bucket.masks[kept] = bucket.masks[i];
        }
        ++kept;
    }
    const auto removed = qsizetype(bucket.numbers.size() - kept);
    if (removed == 0)
        return 0;
    bucket.numbers.resize(kept);
    bucket.masks.resize(kept);
    const KeyShare share = keyShare(text);
    for (qsizetype i = 0; i < removed; ++i) {
        m_keySum -= share.sum;
        m_keyMix -= share.mix;
    }
    return removed;
}

QString Dictionary::findLongestUnsaid(const QString &mainWord, int cap,
                                      const UsedWordList &used) const
{
    const LetterIndex::Pool pool = m_index.pool(mainWord);
    for (int length = std::min(cap, MaxLength); length >= MinLength; --length) {
        const Bucket &bucket = m_buckets[length];
        for (std::size_t i = 0; i < bucket.numbers.size(); ++i) {
            if (!m_index.fits(pool, bucket.numbers[i], bucket.masks[i]))
                continue;
            QString word = m_index.text(bucket.numbers[i]).toString();
            if (!used.contains(word))
                return word;
        }
    }
    return {};
}

QStringList Dictionary::fittingWords(const QString &mainWord) const
{
    const LetterIndex::Pool pool = m_index.pool(mainWord);
    QStringList fitting;
    for (int length = MaxLength; length >= MinLength; --length) {
        const Bucket &bucket = m_buckets[length];
        for (std::size_t i = 0; i < bucket.numbers.size(); ++i) {
            if (m_index.fits(pool, bucket.numbers[i], bucket.masks[i]))
                fitting.append(m_index.text(bucket.numbers[i]).toString());
        }
    }
    return fitting;
}

qsizetype Dictionary::countFits(const QString &mainWord) const
{
    const LetterIndex::Pool pool = m_index.pool(mainWord);
    qsizetype count = 0;
    for (int length = MinLength; length <= MaxLength; ++length) {
        const Bucket &bucket = m_buckets[length];
        for (std::size_t i = 0; i < bucket.numbers.size(); ++i)
            count += m_index.fits(pool, bucket.numbers[i], bucket.masks[i]);
    }
    return count;
}

CountableWords Dictionary::countable() const
{
    CountableWords words;
    words.index = m_index;
    words.key = contentKey();
    // Words taken out stay in the index; the counting leaves them out.
    if (totalCount() < qsizetype(m_index.size())) {
        std::vector<bool> stored(m_index.size(), false);
        for (const Bucket &bucket : m_buckets) {
            for (const std::uint32_t n : bucket.numbers)
                stored[n] = true;
        }
        for (std::uint32_t n = 0; n < m_index.size(); ++n) {
            if (!stored[n])
                words.removed.push_back(n);
        }
    }
    return words;
}

QByteArray Dictionary::contentKey() const
{
    return QByteArray::number(static_cast<qulonglong>(totalCount()), 16) + '-' +
           QByteArray::number(static_cast<qulonglong>(m_keySum), 16) + '-' +
           QByteArray::number(static_cast<qulonglong>(m_keyMix), 16);
}
