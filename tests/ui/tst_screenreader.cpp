#include "UiTest.h"

#include "BoxDriver.h"

#include "AboutWindow.h"
#include "Announcer.h"
#include "ArchiveWindow.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "HonourBoardWindow.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "NewGameDialog.h"
#include "ReviewWindow.h"
#include "StatsWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Drive;

namespace {

// Every change of a name told to the accessibility bus: whose, and the name.
struct Told {
    QString control;
    QString name;
};
QList<Told> toldSoFar;
// The controls a focus event was told of, and the notifications shown.
QStringList focusedSoFar;
QStringList shownSoFar;

void hear(QAccessibleEvent *event)
{
    if (!event->object())
        return;
    if (event->type() == QAccessible::Focus)
        focusedSoFar << event->object()->objectName();
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface *iface = event->accessibleInterface();
        if (iface && iface->role() == QAccessible::Notification)
            shownSoFar << iface->text(QAccessible::Name);
    }
    if (event->type() != QAccessible::NameChanged)
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    toldSoFar.append({event->object()->objectName(), iface ? iface->text(QAccessible::Name) : ""});
}

QStringList toldOf(const QString &control)
{
    QStringList names;
    for (const Told &t : std::as_const(toldSoFar))
        if (t.control == control)
            names << t.name;
    return names;
}

QAccessibleInterface *accessibleOf(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

// What a screen reader finds in the main window and hears from it, through
// Qt's accessibility interface.
class TestScreenReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init()
    {
        toldSoFar.clear();
        focusedSoFar.clear();
        shownSoFar.clear();
    }
    void cleanup() { UiTest::closeAllWindows(); }

    void everyControlNamed();
    void namesOfTheBoard_data();
    void namesOfTheBoard();
    void changesTold();
    void everyWindowsControlsNamed();
    void spokenAsNotifications();
    void finishToldOnce();
    void hintAndRankSpoken();
    void listsKeepTheFocus();
    void countdownSpokenAtTenAndFive();
};

void TestScreenReader::initTestCase()
{
    QAccessible::installUpdateHandler(hear);
    // As a screen reader's connection does it; the offscreen platform has
    // no assistive technology to wait for.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
}

// Every child of the window, shown or hidden, has a name.
void TestScreenReader::everyControlNamed()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface *window = accessibleOf(&w);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Кронслов"));
    QStringList unnamed;
    int controls = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        ++controls;
        if (child->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << child->object()->objectName();
    }
    QVERIFY(controls >= 23);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
}

void TestScreenReader::namesOfTheBoard_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("described");
    QTest::newRow("List1") << "List1"
                           << "Ваши слова" << true;
    QTest::newRow("List2") << "List2"
                           << "Слова компьютера" << true;
    QTest::newRow("myword") << "myword"
                            << "Ваше слово" << true;
    QTest::newRow("MainWord") << "MainWord"
                              << "КРОНСЛОВ" << true;
    QTest::newRow("BTime") << "BTime"
                           << "Секунд на ход: 30" << true;
    QTest::newRow("Score1") << "Score1"
                            << "Вы. Очки: 0" << false;
    QTest::newRow("Score2") << "Score2"
                            << "Компьютер. Очки: 0" << false;
    QTest::newRow("Status") << "Status"
                            << "Ваш ход..." << true;
    QTest::newRow("Pass") << "Pass"
                          << "Пропускаю ход" << true;
    QTest::newRow("Yes") << "Yes"
                         << "ДА" << true;
}

void TestScreenReader::namesOfTheBoard()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(bool, described);
    GameFolder folder;
    MainWindow w(folder.path());
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    QAccessibleInterface *iface = accessibleOf(find<QWidget>(&w, control));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(!iface->text(QAccessible::Description).isEmpty(), described);
}

// The computer's word, each score and the status, told as they change; a
// refusal told again when it comes again.
void TestScreenReader::changesTold()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    toldSoFar.clear();

    say(w, QStringLiteral("слон"));
    QCOMPARE(toldOf(QStringLiteral("Score1")), QStringList{QStringLiteral("Вы. Очки: 4")});
    QCOMPARE(toldOf(QStringLiteral("Score2")), QStringList{QStringLiteral("Компьютер. Очки: 5")});
    QCOMPARE(toldOf(QStringLiteral("Status")),
             QStringList{QStringLiteral("Компьютер: слово. Ваш ход...")});

    toldSoFar.clear();
    click(button(&w, QStringLiteral("Pass")));
    const QString second = list(&w, QStringLiteral("List2"))->item(1)->text();
    QCOMPARE(toldOf(QStringLiteral("Status")),
             QStringList{QStringLiteral("Компьютер: %1. Ваш ход...").arg(second)});
    QCOMPARE(toldOf(QStringLiteral("Score2")), QStringList{QStringLiteral("Компьютер. Очки: 10")});

    toldSoFar.clear();
    edit(&w, QStringLiteral("myword"))->clear();
    say(w, QStringLiteral("кот"));
    say(w, QStringLiteral("кот"));
    QCOMPARE(toldOf(QStringLiteral("Status")),
             QStringList(2, QStringLiteral("Это слово не подходит")));
    QVERIFY(toldOf(QStringLiteral("Score1")).isEmpty());
}

// Every control that takes the keyboard, in every window, has a name, and
// the lists, tables and boxes a description too.
void TestScreenReader::everyWindowsControlsNamed()
{
    BoxDriver boxes;
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("слон"));
    click(button(&w, QStringLiteral("Finish")));
    QTRY_VERIFY(!w.game().state().gameOn);
    for (const char *opener :
         {"Review", "MyWords", "Stats", "Archive", "Record", "About", "NewGame"})
        click(button(&w, QLatin1String(opener)));
    QList<QWidget *> windows{&w,
                             w.reviewWindow(),
                             w.myWordsWindow(),
                             w.statsWindow(),
                             w.archiveWindow(),
                             w.honourBoardWindow(),
                             w.aboutWindow(),
                             w.newGameDialog()};
    QStringList unnamed;
    QStringList undescribed;
    int controls = 0;
    for (QWidget *window : std::as_const(windows)) {
        QVERIFY(window);
        for (QWidget *c : window->findChildren<QWidget *>()) {
            if (!(c->focusPolicy() & Qt::TabFocus) || c->window() != window)
                continue;
            QAccessibleInterface *iface = accessibleOf(c);
            QVERIFY(iface);
            ++controls;
            const QString where = window->objectName() + u'/' + c->objectName() + u'(' +
                                  QString::fromLatin1(c->metaObject()->className()) + u')';
            if (iface->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << where;
            const bool box = qobject_cast<QAbstractItemView *>(c) || qobject_cast<QLineEdit *>(c);
            if (box && iface->text(QAccessible::Description).trimmed().isEmpty())
                undescribed << where;
        }
    }
    QVERIFY(controls > 40);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(u' ')));
}

// What a reader speaks of its own accord: a notification shown afresh, one
// for all that one call changed, read main word, status, scores.
void TestScreenReader::spokenAsNotifications()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface *notification = accessibleOf(w.announcer());
    QVERIFY(notification);
    QCOMPARE(notification->role(), QAccessible::Notification);
    startGame(w, 1, QStringLiteral("кронслов"));
    // The reset's status, then the start's main word: each call told once.
    QTRY_COMPARE(shownSoFar,
                 (QStringList{QStringLiteral("Ваш ход..."), QStringLiteral("КРОНСЛОВ.")}));

    shownSoFar.clear();
    say(w, QStringLiteral("слон"));
    QTRY_COMPARE(shownSoFar, QStringList{QStringLiteral(
                                 "Компьютер: слово. Ваш ход... Вы. Очки: 4. Компьютер. Очки: 5.")});
    QCOMPARE(notification->text(QAccessible::Name), shownSoFar.constFirst());

    // A refusal said twice is spoken twice.
    shownSoFar.clear();
    edit(&w, QStringLiteral("myword"))->clear();
    say(w, QStringLiteral("кот"));
    QTRY_COMPARE(shownSoFar.size(), 1);
    say(w, QStringLiteral("кот"));
    QTRY_COMPARE(shownSoFar, QStringList(2, QStringLiteral("Это слово не подходит.")));
}

// "Закончить игру" plays the game out in one call: the reader hears its
// end once, and no name changes or focus events per word.
void TestScreenReader::finishToldOnce()
{
    BoxDriver boxes; // the record's name box, if any, is cancelled
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    QTRY_VERIFY(!shownSoFar.isEmpty());
    shownSoFar.clear();
    toldSoFar.clear();
    focusedSoFar.clear();

    click(button(&w, QStringLiteral("Finish")));
    QTRY_COMPARE(shownSoFar.size(), 1);
    QVERIFY(list(&w, QStringLiteral("List2"))->count() > 2);
    const QString end = shownSoFar.constFirst();
    QVERIFY2(end.startsWith(label(&w, QStringLiteral("MainWord"))->text()), qPrintable(end));
    QVERIFY2(end.contains(QStringLiteral("ИГРА ОКОНЧЕНА!")), qPrintable(end));
    QVERIFY2(!end.contains(QStringLiteral("Компьютер: ")), qPrintable(end));
    for (const char *control : {"Status", "Score2", "MainWord"})
        QVERIFY2(toldOf(QLatin1String(control)).size() <= 1, control);
    QVERIFY2(!focusedSoFar.contains(QStringLiteral("List1")) &&
                 !focusedSoFar.contains(QStringLiteral("List2")),
             qPrintable(focusedSoFar.join(u' ')));
    QCoreApplication::processEvents();
    QCOMPARE(shownSoFar.size(), 1);
}

// A hint is the status line's, spoken as a notification; the rank of a game
// played out is spoken with its result.
void TestScreenReader::hintAndRankSpoken()
{
    BoxDriver boxes; // the first hint's box and the record's name box
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    QTRY_VERIFY(!shownSoFar.isEmpty());
    shownSoFar.clear();
    click(button(&w, QStringLiteral("Hint")));
    QTRY_COMPARE(shownSoFar, QStringList{QStringLiteral("Подсказка: 5 букв, на «С»")});
    QTRY_COMPARE(boxes.seen.size(), 1);

    shownSoFar.clear();
    click(button(&w, QStringLiteral("Finish")));
    QTRY_COMPARE(shownSoFar.size(), 1);
    const QString rank = label(&w, QStringLiteral("Rank"))->text();
    QVERIFY(rank.startsWith(QStringLiteral("ранг: ")));
    QVERIFY2(shownSoFar.constFirst().contains(QStringLiteral("ИГРА ОКОНЧЕНА! ") + rank),
             qPrintable(shownSoFar.constFirst()));
    QCOMPARE(accessibleOf(label(&w, QStringLiteral("Rank")))->text(QAccessible::Name), rank);
}

// The computer's answer picks out its word without a focus event, which
// would take the reader off the word box; the list that has the keyboard
// follows its newest word.
void TestScreenReader::listsKeepTheFocus()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    focusedSoFar.clear();
    say(w, QStringLiteral("слон"));
    QListWidget *computers = list(&w, QStringLiteral("List2"));
    QCOMPARE(computers->selectedItems().size(), 1);
    QCOMPARE(computers->selectedItems().constFirst()->text(), QStringLiteral("слово"));
    QVERIFY2(!focusedSoFar.contains(QStringLiteral("List2")) &&
                 !focusedSoFar.contains(QStringLiteral("List1")),
             qPrintable(focusedSoFar.join(u' ')));

    // Taking the keyboard, the list stands on the word picked out.
    computers->setFocus(Qt::TabFocusReason);
    QCOMPARE(computers->currentRow(), 0);
    QTest::keyClick(computers, Qt::Key_F7); // the pass, the list keeping the keyboard
    QCOMPARE(computers->count(), 2);
    QCOMPARE(computers->currentRow(), 1);
}

// The seconds are spoken at the last ten and five, once each.
void TestScreenReader::countdownSpokenAtTenAndFive()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    shownSoFar.clear();
    for (const char *seconds : {"12", "11", "10", "10", "9", "6", "5", "5", "4"}) {
        w.countdownShown(QLatin1String(seconds));
        QCoreApplication::processEvents();
    }
    QCOMPARE(shownSoFar, (QStringList{QStringLiteral("Осталось секунд: 10."),
                                      QStringLiteral("Осталось секунд: 5.")}));
    QCOMPARE(label(&w, QStringLiteral("BTime"))->accessibleName(),
             QStringLiteral("Секунд на ход: 4"));
}

KRONSLOV_UI_TEST_MAIN(TestScreenReader, 800, 600, 96)

#include "tst_screenreader.moc"
