#pragma once

#include <QString>

namespace TypedWord {

// A typed word in the form the word lists keep: no blanks around it, lower
// case, and ё written as е. Every check of a typed word works on this form,
// so that a word in capitals, or with a stray blank, is the same word.
QString dictionaryForm(const QString &typed);

} // namespace TypedWord
