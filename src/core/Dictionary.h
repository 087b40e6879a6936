#pragma once

#include "CountableWords.h"
#include "DataFile.h"
#include "LetterIndex.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class UsedWordList;

// `Words` and `wordCount`: the dictionary, one bucket per word length 2..30,
// each in order of arrival (file order, then words added during the run),
// duplicates kept. Buckets grow without a fixed limit.
class Dictionary
{
public:
    static constexpr int MinLength = 2;
    static constexpr int MaxLength = 30;

    struct LoadResult {
        bool ok = false;        // false: words.dat missing or unreadable
        QString error;          // for the player, in Russian
        qsizetype skipped = 0;  // items outside 2..30 characters
        qsizetype badLines = 0; // lines of a UTF-8 file that are no UTF-8, left out
        // For the player, once, when the game can play but the file is
        // empty or damaged; empty otherwise.
        QString warning;
    };

    // Replaces the table with the items `read` hands over, which are the
    // file `fileName`'s (GameFiles::readWords).
    using ItemReader = std::function<DataFile::ReadResult(
        const std::function<void(QStringView)> &each, const DataFile::SizeHint &sized)>;
    LoadResult load(const ItemReader &read, const QString &fileName);
    void clear();
    // Room for the words of a file of `bytes` bytes, made once.
    void reserve(qsizetype bytes);

    // What a load says of `lines` lines of `fileName` it could not read,
    // the noun, the verb and the pronoun agreeing with the number.
    static QString linesNotRead(const QString &fileName, qsizetype lines);
    static bool isStorableLength(qsizetype length)
    {
        return length >= MinLength && length <= MaxLength;
    }

    // 0 for a length outside 2..30.
    qsizetype wordCount(int length) const;
    // Slot 1..wordCount(length) of bucket `length`.
    QString words(qsizetype slot, int length) const;
    // The same text without a copy, for a walk over many words; it lasts
    // until the table changes.
    QStringView wordView(qsizetype slot, int length) const;
    qsizetype totalCount() const;

    // Exact, case-sensitive; only the bucket of the text's length is searched.
    bool contains(QStringView text) const;

    // The two steps of adding a word; callers run them at different points.
    // The line goes to the file in the encoding it was loaded in, which an
    // append may change (DataFile::appendLine).
    DataFile::Encoding &fileEncoding() { return m_encoding; }
    // False (and nothing stored) for a length outside 2..30.
    bool addToTable(QStringView text);
    // Takes every copy of the text out of its bucket, the others keeping
    // their order; returns how many were stored.
    qsizetype removeFromTable(const QString &text);

    // The computer's search: lengths from `cap` (at most 30) down to 2, each
    // bucket in order; the first word that fits `mainWord` and is not in
    // `used`. Empty when there is none.
    QString findLongestUnsaid(const QString &mainWord, int cap, const UsedWordList &used) const;

    // Every stored word that fits `mainWord`, in the computer's scan order
    // (longest first, bucket order), duplicates included.
    QStringList fittingWords(const QString &mainWord) const;

    // The number of stored words (duplicates counted) that fit `mainWord`,
    // by a walk over the index: for one main word or a few.
    qsizetype countFits(const QString &mainWord) const;

    // The words stored now, for counting many main words on another thread
    // while this table changes; it shares the words of the load.
    CountableWords countable() const;

    // Names the stored words as a whole, whatever their order: equal for two
    // tables that hold the same words the same number of times, so that what
    // is counted from one holds for the other.
    QByteArray contentKey() const;

private:
    // One bucket per length: each word's number in the letter index, which
    // holds its text, and its mask of letters, side by side so that a scan
    // of a bucket reads one array after another.
    struct Bucket {
        std::vector<std::uint32_t> numbers;
        std::vector<std::uint64_t> masks;
    };
    std::array<Bucket, MaxLength + 1> m_buckets; // index = length
    LetterIndex m_index;
    DataFile::Encoding m_encoding = DataFile::Encoding::Ascii; // of the file loaded
    // Two sums over a hash of each stored word, for contentKey().
    std::uint64_t m_keySum = 0;
    std::uint64_t m_keyMix = 0;
};
