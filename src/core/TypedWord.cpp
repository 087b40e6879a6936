#include "TypedWord.h"

namespace TypedWord {

QString dictionaryForm(const QString &typed)
{
    // Lower case first, so that Ё is folded too.
    QString word = typed.trimmed().toLower();
    word.replace(u'ё', u'е');
    return word;
}

} // namespace TypedWord
