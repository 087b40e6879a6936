#pragma once

#include <QString>

namespace LetterFit {

// Whether `word` can be made from the letters of `mainWord`: each letter of the
// word takes its own letter of the main word, case ignored, and the main word
// never fits itself. The first argument is the pool of letters.
bool fits(const QString &mainWord, const QString &word);

} // namespace LetterFit
