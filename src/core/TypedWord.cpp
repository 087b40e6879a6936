#include "TypedWord.h"

namespace TypedWord {

QString dictionaryForm(const QString &typed)
{
    // Lower case first, so that Ё is folded too.
    QString word = typed.trimmed().toLower();
    word.replace(u'ё', u'е');
    return word;
}

Letters lettersOf(const QString &word)
{
    bool latin = false;
    bool cyrillic = false;
    for (const QChar c : word) {
        if (!c.isLetter())
            return Letters::NotLetters;
        latin = latin || c.script() == QChar::Script_Latin;
        cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
    }
    return latin && cyrillic ? Letters::MixedAlphabets : Letters::Word;
}

} // namespace TypedWord
