#include "LetterFit.h"

#include <array>

namespace {

// Letters of the game's usual alphabet get a slot in a count table, found
// without an upper-case copy: printable ASCII and the Cyrillic А..я, Ё, ё.
// Any other character sends the test down the general path.
constexpr int kSlots = 96 + 33;

int slotOf(char16_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return (c >= u'a' && c <= u'z') ? c - 0x20 - 0x20 : c - 0x20;
    if (c >= 0x0410 && c <= 0x042F)
        return 96 + (c - 0x0410);
    if (c >= 0x0430 && c <= 0x044F)
        return 96 + (c - 0x0430);
    if (c == 0x0401 || c == 0x0451)
        return 96 + 32;
    return -1;
}

bool canMakeWordGeneral(const QString &mainWord, const QString &word)
{
    QString pool = mainWord.toUpper();
    const QString wanted = word.toUpper();
    if (pool == wanted)
        return false;
    for (const QChar c : wanted) {
        // The leftmost equal letter is taken; equal letters are interchangeable.
        const qsizetype j = pool.indexOf(c);
        if (j < 0)
            return false;
        pool.remove(j, 1);
    }
    return true;
}

} // namespace

namespace LetterFit {

bool fits(const QString &mainWord, const QString &word)
{
    if (word.size() > mainWord.size()) {
        // Upper-casing keeps the length of every character of the fast
        // alphabet; only the general path can meet one that grows.
        bool fast = true;
        for (const QChar c : word)
            fast = fast && slotOf(c.unicode()) >= 0;
        for (const QChar c : mainWord)
            fast = fast && slotOf(c.unicode()) >= 0;
        return fast ? false : canMakeWordGeneral(mainWord, word);
    }
    std::array<int, kSlots> left{};
    for (const QChar c : mainWord) {
        const int slot = slotOf(c.unicode());
        if (slot < 0)
            return canMakeWordGeneral(mainWord, word);
        ++left[slot];
    }
    bool same = word.size() == mainWord.size();
    for (qsizetype i = 0; i < word.size(); ++i) {
        const int slot = slotOf(word[i].unicode());
        if (slot < 0)
            return canMakeWordGeneral(mainWord, word);
        if (--left[slot] < 0)
            return false;
        same = same && slot == slotOf(mainWord[i].unicode());
    }
    // The main word never fits itself, in whatever case it is typed.
    return !same;
}

} // namespace LetterFit
