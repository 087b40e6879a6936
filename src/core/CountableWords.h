#pragma once

#include "LetterIndex.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// The dictionary's words as the hard level counts them, fixed when it was
// taken: its letter index (sharing the load's words with the dictionary, so
// that taking it copies only what was added since) and the numbers of the
// words taken out of the table since, which are not counted.
struct CountableWords {
    LetterIndex index;
    std::vector<std::uint32_t> removed; // ascending
    QByteArray key;                     // Dictionary::contentKey() when taken
};
