#include "MainModule.h"

namespace MainModule {

bool CanMakeWord(const QString &mainWord, const QString &word)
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

} // namespace MainModule
