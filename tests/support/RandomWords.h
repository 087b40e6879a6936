#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <iterator>

// A made-up word in Windows-1251 (а..я are 0xE0..0xFF), its letters drawn
// with rough Russian frequencies so that a large dictionary of them counts
// like a real one: for the tests and benchmarks of sizes no delivered file has.
inline QByteArray randomWord(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const char16_t common[] = u"оооеееаааииннттсслрвкмдпуяызбгчйхжшюцщэфъь";
    const int length = rng.bounded(minLength, maxLength + 1);
    QByteArray word;
    for (int i = 0; i < length; ++i) {
        const char16_t c = common[rng.bounded(static_cast<int>(std::size(common) - 1))];
        word += static_cast<char>(0xE0 + (c - u'а'));
    }
    return word;
}
