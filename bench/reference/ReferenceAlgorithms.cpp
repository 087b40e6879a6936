/*
 * Tests which dictionary words can be spelled from a main word's letters, and builds a
 * longest-word search, a count of fitting words and a choice of main word on that test. Words sit
 * in buckets indexed by length, which load must fill before the searches and counts find anything.
 * Nothing is cached between calls, so each call walks the buckets again.
 */
#include "ReferenceAlgorithms.h"

#include "DataFile.h"
#include "LetterFit.h"

#include <algorithm>

namespace Reference {

bool CanMakeWord(const QString &mainWord, const QString &word)
{
    QString m = mainWord.toUpper();
    const QString w = word.toUpper();
    // The main word itself never counts as an answer, whatever its case.
    if (m == w)
        return false;
    const qsizetype positions = w.size();
    for (qsizetype i = 0; i < positions; ++i) {
        qsizetype found = -1;
        for (qsizetype j = 0; j < m.size(); ++j) {
            if (m.at(j) == w.at(i)) {
                found = j;
                break;
            }
        }
        if (found < 0)
            return false;
        // Each letter found is used up, so repeats need as many copies: TOOL from TOTAL leaves
        // OTAL, then TAL, and fails at the second O.
        m = m.left(found) + m.mid(found + 1);
    }
    return true;
}

void Dictionary::load(const QString &path)
{
    // A second load replaces the words instead of adding to them.
    for (QStringList &bucket : Words)
        bucket.clear();
    for (const QString &item : DataFile::readItems(path).items)
        add(item);
}

void Dictionary::add(const QString &word)
{
    // The bounds keep the index inside the 31 buckets; other lengths are dropped silently.
    if (word.size() >= 2 && word.size() <= 30)
        Words[word.size()].append(word);
}

QString findLongestUnsaid(const Dictionary &dictionary, const QString &mainWord, int cap,
                          const QStringList &usedWords)
{
    // Going down in length makes the first hit the longest; within a length, the word added first
    // wins. A cap below 2 finds nothing.
    for (int length = std::min(cap, 30); length >= 2; --length) {
        const QStringList &bucket = dictionary.Words[length];
        for (qsizetype j = 0; j < bucket.size(); ++j) {
            const QString &w = bucket.at(j);
            if (!CanMakeWord(mainWord, w))
                continue;
            bool unsaid = true;
            for (qsizetype u = 0; u < usedWords.size(); ++u) {
                // Exact comparison, case included, unlike the fit test.
                if (usedWords.at(u) == w) {
                    unsaid = false;
                    break;
                }
            }
            if (unsaid)
                return w;
        }
    }
    return {};
}

qsizetype countFits(const Dictionary &dictionary, const QString &mainWord)
{
    qsizetype count = 0;
    for (int length = 2; length <= 30; ++length) {
        // A word stored twice counts twice.
        for (const QString &w : dictionary.Words[length]) {
            if (CanMakeWord(mainWord, w))
                ++count;
        }
    }
    return count;
}

namespace {

// The first entry with the strictly greatest count, 1-based; 1 when all are 0.
template <typename Count>
int firstGreatest(const QString &mwordsPath, Count count)
{
    const QStringList entries = DataFile::readItems(mwordsPath).items;
    int best = 1;
    qsizetype bestScore = 0;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const qsizetype score = count(entries.at(k));
        // Ties keep the earlier entry: counts 4, 9, 9 give 2. An empty list gives 1.
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(k + 1);
        }
    }
    return best;
}

} // namespace

int hardLevelChoice(const Dictionary &dictionary, const QString &mwordsPath)
{
    return firstGreatest(mwordsPath,
                         [&](const QString &entry) { return countFits(dictionary, entry); });
}

qsizetype countFitsNoCopies(const Dictionary &dictionary, const QString &mainWord)
{
    qsizetype count = 0;
    for (int length = 2; length <= 30; ++length) {
        for (const QString &w : dictionary.Words[length])
            count += LetterFit::fits(mainWord, w);
    }
    return count;
}

int hardLevelChoiceNoCopies(const Dictionary &dictionary, const QString &mwordsPath)
{
    return firstGreatest(
        mwordsPath, [&](const QString &entry) { return countFitsNoCopies(dictionary, entry); });
}

} // namespace Reference
