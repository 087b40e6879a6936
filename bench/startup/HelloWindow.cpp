// The floor of the start-up benchmark: a Qt Widgets window with one label,
// opened maximised as the game's main window is, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Кронслов"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Привет")));
    window.showMaximized();
    return app.exec();
}
