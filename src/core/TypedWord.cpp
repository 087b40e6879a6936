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
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        // A compound noun (плащ-палатка, ёлки-палки) joins its parts with one
        // hyphen; a hyphen at either end or beside another is no word.
        if (c == u'-' && i > 0 && i + 1 < word.size() && word[i - 1].isLetter() &&
            word[i + 1].isLetter())
            continue;
        if (!c.isLetter())
            return Letters::NotLetters;
        latin = latin || c.script() == QChar::Script_Latin;
        cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
    }
    return latin && cyrillic ? Letters::MixedAlphabets : Letters::Word;
}

} // namespace TypedWord
