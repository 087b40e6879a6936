#pragma once

#include "Dictionary.h"
#include "UsedWordList.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// The computer's words of "Закончить игру", from one walk of the dictionary
// instead of one scan from the top per word: every stored word that fits the
// main word and was not said, kept per length in bucket order, with a place
// in each length that only moves forward. Nothing but the computer's own
// words is said while a game is played out, so a word passed over once stays
// said, and each answer is the one the computer's move would find.
class FinishPlan
{
public:
    // `fitting` as Dictionary::fittingWords gives it.
    FinishPlan(const QStringList &fitting, const UsedWordList &used);

    // The computer's word for a search from `cap` down to the shortest
    // length, as Dictionary::findLongestUnsaid gives it; it counts as said
    // from now on. Empty when there is none.
    QString take(int cap);

private:
    std::array<QStringList, Dictionary::MaxLength + 1> m_open; // index = length
    std::array<qsizetype, Dictionary::MaxLength + 1> m_next{}; // first place not yet passed
    QSet<QString> m_taken;                                     // a word stored twice is said once
};
