#include "Dictionary.h"

#include "MainModule.h"
#include "UsedWordList.h"

#include <algorithm>

Dictionary::LoadResult Dictionary::load(const QString &path) {
    clear();
    LoadResult result;
    const DataFile::ReadResult read = DataFile::readItems(path);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    result.ok = true;
    for (const QString &item : read.items) {
        // Empty lines and items the table has no bucket for are left out.
        if (!addToTable(item))
            ++result.skipped;
    }
    return result;
}

void Dictionary::clear() {
    for (QStringList &bucket : m_buckets)
        bucket.clear();
}

qsizetype Dictionary::WordCount(int length) const {
    return isStorableLength(length) ? m_buckets[length].size() : 0;
}

const QString &Dictionary::Words(qsizetype slot, int length) const {
    return m_buckets.at(length).at(slot - 1);
}

qsizetype Dictionary::totalCount() const {
    qsizetype total = 0;
    for (const QStringList &bucket : m_buckets)
        total += bucket.size();
    return total;
}

bool Dictionary::contains(const QString &text) const {
    return isStorableLength(text.size()) && m_buckets[text.size()].contains(text);
}

DataFile::WriteResult Dictionary::appendToFile(const QString &path, const QString &text) {
    return DataFile::appendLine(path, text);
}

bool Dictionary::addToTable(const QString &text) {
    if (!isStorableLength(text.size()))
        return false;
    m_buckets[text.size()].append(text);
    return true;
}

QString Dictionary::findLongestUnsaid(const QString &mainWord, int cap,
                                      const UsedWordList &used) const {
    for (int length = std::min(cap, MaxLength); length >= MinLength; --length) {
        for (const QString &word : m_buckets[length]) {
            if (MainModule::CanMakeWord(mainWord, word) && !used.contains(word))
                return word;
        }
    }
    return {};
}

qsizetype Dictionary::countFits(const QString &mainWord) const {
    qsizetype count = 0;
    for (int length = MinLength; length <= MaxLength; ++length) {
        for (const QString &word : m_buckets[length]) {
            if (MainModule::CanMakeWord(mainWord, word))
                ++count;
        }
    }
    return count;
}
