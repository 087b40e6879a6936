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

std::uint64_t wordHash(const QString &word)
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

KeyShare keyShare(const QString &word)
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
    const DataFile::ReadResult read = readItems([&](const QString &item) {
        // Empty lines and items the table has no bucket for are left out.
        if (!addToTable(item))
            ++result.skipped;
    });
    if (!read.ok) {
        clear();
        result.error = read.error;
        return result;
    }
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

qsizetype Dictionary::wordCount(int length) const
{
    return isStorableLength(length) ? m_buckets[length].words.size() : 0;
}

const QString &Dictionary::words(qsizetype slot, int length) const
{
    return m_buckets.at(length).words.at(slot - 1);
}

qsizetype Dictionary::totalCount() const
{
    qsizetype total = 0;
    for (const Bucket &bucket : m_buckets)
        total += bucket.words.size();
    return total;
}

bool Dictionary::contains(const QString &text) const
{
    return isStorableLength(text.size()) && m_buckets[text.size()].words.contains(text);
}

bool Dictionary::addToTable(const QString &text)
{
    if (!isStorableLength(text.size()))
        return false;
    Bucket &bucket = m_buckets[text.size()];
    bucket.words.append(text);
    bucket.numbers.push_back(m_index.add(text));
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
    qsizetype kept = 0;
    for (qsizetype i = 0; i < bucket.words.size(); ++i) {
        if (bucket.words[i] == text)
            continue;
        if (kept != i) {
            bucket.words[kept] = std::move(bucket.words[i]);
            bucket.numbers[std::size_t(kept)] = bucket.numbers[std::size_t(i)];
        }
        ++kept;
    }
    const qsizetype removed = bucket.words.size() - kept;
    if (removed == 0)
        return 0;
    bucket.words.resize(kept);
    bucket.numbers.resize(std::size_t(kept));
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
        for (qsizetype i = 0; i < bucket.words.size(); ++i) {
            if (m_index.fits(pool, bucket.numbers[i], bucket.words[i]) &&
                !used.contains(bucket.words[i]))
                return bucket.words[i];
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
        for (qsizetype i = 0; i < bucket.words.size(); ++i) {
            if (m_index.fits(pool, bucket.numbers[i], bucket.words[i]))
                fitting.append(bucket.words[i]);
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
        for (qsizetype i = 0; i < bucket.words.size(); ++i)
            count += m_index.fits(pool, bucket.numbers[i], bucket.words[i]);
    }
    return count;
}

LetterTrie Dictionary::makeTrie() const
{
    std::vector<QString> texts(m_index.size());
    for (const Bucket &bucket : m_buckets) {
        for (qsizetype i = 0; i < bucket.words.size(); ++i)
            texts[bucket.numbers[i]] = bucket.words[i];
    }
    return LetterTrie(m_index, std::move(texts));
}

QByteArray Dictionary::contentKey() const
{
    return QByteArray::number(static_cast<qulonglong>(totalCount()), 16) + '-' +
           QByteArray::number(static_cast<qulonglong>(m_keySum), 16) + '-' +
           QByteArray::number(static_cast<qulonglong>(m_keyMix), 16);
}
