#pragma once

#include "QtTranslation.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace UiTest {

// Qt's offscreen platform takes its screen from a JSON file. The base DPI is
// the screen's own, so that Qt does not scale: a screen of 120 DPI then has
// 12 twips per pixel.
inline QString writeScreenConfig(const QString &folder, int width, int height, int dpi)
{
    const QString path = QDir(folder).filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the screen configuration");
    file.write(QStringLiteral("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,"
                              "\"width\":%1,\"height\":%2,\"logicalDpi\":%3,"
                              "\"logicalBaseDpi\":%3,\"dpr\":1}]}")
                   .arg(width)
                   .arg(height)
                   .arg(dpi)
                   .toUtf8());
    return path;
}

// A data file as the game writes them: Windows-1251, CR LF after every line.
inline void writeDataFile(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        // Every fixture line is plain Cyrillic or ASCII.
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            if (u < 0x80)
                bytes += static_cast<char>(u);
            else if (u >= 0x0410 && u <= 0x044F)
                bytes += static_cast<char>(0xC0 + (u - 0x0410));
            else if (u == 0x0401)
                bytes += static_cast<char>(0xA8);
            else if (u == 0x0451)
                bytes += static_cast<char>(0xB8);
            else if (u == 0x2116)
                bytes += static_cast<char>(0xB9);
            else
                qFatal("fixture character outside Windows-1251");
        }
        bytes += "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write a fixture file");
    file.write(bytes);
}

// The top-level windows with the given object name that are on the screen.
inline QList<QWidget *> visibleWindows(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            found << w;
    return found;
}

// Closes and deletes every window left over from a test.
inline void closeAllWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs everything the window has left for "as soon as the call returns"
// (posted events, zero-time timers, and a box one of them opens) until
// nothing more is waiting: what a call would show after it has shown by
// now, with no time to wait. Bounded, since a running timer (the countdown,
// a box driver's poll) can keep the queue from ever being empty.
inline void drainPostedEvents()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 200; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

} // namespace UiTest

// A Qt Test main on an offscreen screen of the given size and logical DPI,
// with the program's name (the title of untitled boxes) and Qt's Russian texts.
#define KRONSLOV_UI_TEST_MAIN(TestObject, width, height, dpi)                                      \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QTemporaryDir configDir;                                                                   \
        const QString config = UiTest::writeScreenConfig(configDir.path(), width, height, dpi);    \
        /* A desktop's own platform is kept: a test run on a real X server. */                     \
        if (qgetenv("QT_QPA_PLATFORM") != "xcb")                                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));       \
        QApplication app(argc, argv);                                                              \
        QApplication::setApplicationName(QStringLiteral("Кронслов"));                              \
        const bool russian = QtTranslation::installRussian(app);                                   \
        app.setProperty("kronslovRussianQt", russian);                                             \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
