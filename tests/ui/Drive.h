#pragma once

#include "Game.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QtTest>

// Drives the windows by their controls' names, as a player would.
namespace Drive {

template <class T>
T *find(const QObject *window, const QString &name)
{
    T *found = window ? window->findChild<T *>(name) : nullptr;
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

inline QLabel *label(const QObject *w, const QString &name)
{
    return find<QLabel>(w, name);
}
inline QAbstractButton *button(const QObject *w, const QString &name)
{
    return find<QAbstractButton>(w, name);
}
inline QListWidget *list(const QObject *w, const QString &name)
{
    return find<QListWidget>(w, name);
}
inline QListView *view(const QObject *w, const QString &name)
{
    return find<QListView>(w, name);
}
inline QLineEdit *edit(const QObject *w, const QString &name)
{
    return find<QLineEdit>(w, name);
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

inline QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The rows of any list, as its model shows them.
inline QStringList entries(const QAbstractItemView *view)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    for (int i = 0; i < model->rowCount(); ++i)
        texts << model->index(i, 0).data().toString();
    return texts;
}

// Types text into a control key by key; unlike QTest::keyClicks it takes
// any letter, Cyrillic included.
inline void type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Types a word into `myword` and presses Enter.
inline void say(MainWindow &w, const QString &word)
{
    QLineEdit *myword = edit(&w, QStringLiteral("myword"));
    myword->setFocus();
    type(myword, word);
    QTest::keyClick(myword, Qt::Key_Return);
}

// NewGame, the level option, the easy level's word, OK.
inline void startGame(MainWindow &w, int option, const QString &word = QString(),
                      const QString &seconds = QStringLiteral("0"))
{
    click(button(&w, QStringLiteral("NewGame")));
    NewGameDialog *dialog = w.newGameDialog();
    if (!dialog)
        return;
    click(button(dialog, QStringLiteral("Diff%1").arg(option)));
    QLineEdit *time = edit(dialog, QStringLiteral("timetype"));
    time->setText(seconds);
    if (option == 1)
        edit(dialog, QStringLiteral("InputWord"))->setText(word);
    click(button(dialog, QStringLiteral("OK")));
    // A hard start ends when the scores made in the background are there.
    QTRY_VERIFY(!w.game().isStartWaiting());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QColor textColour(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

} // namespace Drive
