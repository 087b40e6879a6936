#include "DataFolder.h"
#include "GameFolders.h"
#include "MainWindow.h"
#include "ProgramIcon.h"
#include "QtTranslation.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The name is also the title of the boxes that have none of their own.
    // It is set as the application's name rather than its display name,
    // which the platform would add to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Кронслов"));
    QApplication::setApplicationVersion(QStringLiteral(KRONSLOV_VERSION));
    // Read while the window is built; set on the application once it is.
    ProgramIcon::startReading();
    // Ties the windows to the menu entry of that name (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kronslov.Kronslov"));
    QtTranslation::installRussian(app);

    // Where every file of the run is, chosen here once and handed on: started
    // from the menu, the game plays in the player's own folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const DataFolder::Choice folder = DataFolder::atStart(programFolder);
    const GameFolders folders{
        folder.folder, DataFolder::deliveredFolder(programFolder, folder.folder), folder.readOnly};

    MainWindow window(folders);
    QApplication::setWindowIcon(ProgramIcon::icon());
    window.showMaximized();
    // Why nothing will be saved in this run, once the window is up.
    if (!folder.message.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, text = folder.message] {
            QMessageBox::warning(&window, QString(), text);
        });
    }
    return app.exec();
}
