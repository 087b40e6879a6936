/*
 * Supplies Russian words for a handful of file-kind names in one Qt context, matched by exact
 * source text. For anything else it returns a null string, on which Qt goes on to the next
 * installed translator.
 */
#include "MissingQtWords.h"

#include <cstring>

QString MissingQtWords::translate(const char *context, const char *sourceText,
                                  const char * /*disambiguation*/, int /*n*/) const
{
    // The null checks come first because strcmp must not be given a null pointer.
    if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return QString();
    struct Word {
        const char *english;
        const char16_t *russian;
    };
    static const Word words[] = {{"Folder", u"Папка"},      {"File Folder", u"Папка"},
                                 {"File", u"Файл"},         {"Drive", u"Диск"},
                                 {"Shortcut", u"Ярлык"},    {"Alias", u"Ярлык"},
                                 {"Unknown", u"Неизвестно"}};
    for (const Word &w : words)
        if (std::strcmp(sourceText, w.english) == 0)
            return QString::fromUtf16(w.russian);
    return QString();
}
