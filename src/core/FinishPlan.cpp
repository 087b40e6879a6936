/*
 * Sorts the fitting unsaid words into buckets by length, then hands them out longest first, each
 * text once.
 */
#include "FinishPlan.h"

#include <algorithm>

FinishPlan::FinishPlan(const QStringList &fitting, const UsedWordList &used)
{
    for (const QString &word : fitting) {
        // The length check also keeps the index inside m_open.
        if (Dictionary::isStorableLength(word.size()) && !used.contains(word))
            m_open[word.size()].append(word);
    }
}

QString FinishPlan::take(int cap)
{
    for (int length = std::min(cap, Dictionary::MaxLength); length >= Dictionary::MinLength;
         --length) {
        const QStringList &open = m_open[length];
        qsizetype &next = m_next[length];
        // Skips later copies of a word already handed out.
        while (next < open.size() && m_taken.contains(open[next]))
            ++next;
        if (next < open.size()) {
            const QString &word = open[next++];
            m_taken.insert(word);
            return word;
        }
    }
    return {};
}
