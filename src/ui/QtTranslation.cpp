/*
 * Gives Qt's own texts in Russian: the catalogue from Qt's folder first, and MissingQtWords only
 * if that was installed.
 */
#include "QtTranslation.h"

#include "MissingQtWords.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslation {

bool installRussian(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // The name is built from the locale, such as qtbase_ru_RU, with shorter forms like qtbase_ru
    // tried after it.
    const bool loaded =
        translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    // Asked after Qt's own, for what it leaves in English.
    QCoreApplication::installTranslator(new MissingQtWords(&app));
    return true;
}

} // namespace QtTranslation
