#pragma once

#include <QString>

namespace TypedWord {

// A typed word in the form the word lists keep: no blanks around it, lower
// case, and ё written as е. Every check of a typed word works on this form,
// so that a word in capitals, or with a stray blank, is the same word.
QString dictionaryForm(const QString &typed);

// What a main word may be made of: letters, with a hyphen between two
// letters (one or more compound parts), and nothing else (no digit, other
// sign, blank or invisible mark such as a soft hyphen); and not Latin and
// Cyrillic letters mixed, which look alike and would never fit the same words.
enum class Letters { Word, NotLetters, MixedAlphabets };
Letters lettersOf(const QString &word);

} // namespace TypedWord
