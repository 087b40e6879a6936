#include "FormMain.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The name is also the title of the boxes that have none of their own.
    // It is set as the application's name rather than its display name,
    // which the platform would add to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Кронслов"));
    QApplication::setApplicationVersion(QStringLiteral(KRONSLOV_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kronslov/kronslov.png")));

    // The standard buttons of the message and input boxes in Russian.
    QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    FormMain window;
    window.showMaximized();
    return app.exec();
}
