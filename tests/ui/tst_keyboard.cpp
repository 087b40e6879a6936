#include "UiTest.h"

#include "AboutWindow.h"
#include "Drive.h"
#include "FocusRing.h"
#include "Game.h"
#include "GameFolder.h"
#include "HonourBoardWindow.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QPointer>
#include <QPushButton>

using namespace Drive;

namespace {

// The board's own controls in their tab order, and its column's buttons.
const QStringList kBoardOrder{"List1", "List2", "Say",   "myword", "NewGame", "Yes",
                              "No",    "Pass",  "About", "Record", "Snd"};
const QStringList kColumn{"NewGame", "Say", "Pass", "Record", "About", "Snd"};

// The controls that take the keyboard from Tab, in the order Tab visits
// them, from `start` round to it again.
QStringList tabChain(QWidget *start)
{
    QStringList order;
    QWidget *next = start;
    do {
        if (next->focusPolicy() & Qt::TabFocus)
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start);
    return order;
}

struct ShownBoard {
    GameFolder folder{GameFolder::defaultWords(), GameFolder::defaultMainWords(),
                      GameFolder::boardOf(1000)};
    MainWindow w{folder.path()};
    ShownBoard()
    {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the main window is not active");
    }
};

} // namespace

// The main window by keyboard alone: the tab order of the buttons beyond
// the board's own, the keys of the buttons, Escape in the side windows, and
// the ring that shows where the keyboard is.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void addedButtonsTabWhereTheyStand();
    void tabVisitsTheColumnTopDown();
    void keys_data();
    void keys();
    void escapeClosesSideWindows_data();
    void escapeClosesSideWindows();
    void focusRingFollowsTheKeyboard();
    void dialogKeepsItsOrderAndFocus();
};

// Every button beyond the board's own comes after the column's button that
// stands above it, or after another added one between the two; one above the
// whole column, right before the column's first button.
void TestKeyboard::addedButtonsTabWhereTheyStand()
{
    ShownBoard b;
    const QStringList chain = tabChain(find<QWidget>(&b.w, QStringLiteral("List1")));
    QStringList board = chain;
    board.removeIf([](const QString &name) { return !kBoardOrder.contains(name); });
    QCOMPARE(board, kBoardOrder);

    QStringList added;
    for (QPushButton *button : b.w.findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (!kBoardOrder.contains(button->objectName()))
            added << button->objectName();
    QVERIFY(added.contains(QStringLiteral("Review")));
    QVERIFY(added.contains(QStringLiteral("MyWords")));
    QVERIFY(added.contains(QStringLiteral("Finish")));
    const auto top = [&b](const QString &name) { return find<QWidget>(&b.w, name)->y(); };
    for (const QString &name : std::as_const(added)) {
        QString above;
        for (const QString &c : kColumn)
            if (top(c) <= top(name) && (above.isEmpty() || top(c) > top(above)))
                above = c;
        const qsizetype at = chain.indexOf(name);
        QVERIFY2(at > 0, qPrintable(name));
        if (above.isEmpty()) {
            // Forward past the added buttons below it to the column's top.
            qsizetype after = at + 1;
            while (after < chain.size() && added.contains(chain.at(after))) {
                QVERIFY2(top(chain.at(after)) >= top(name), qPrintable(name));
                ++after;
            }
            QCOMPARE(chain.value(after), kColumn.first());
            continue;
        }
        // Back past the added buttons above it to the column's button.
        qsizetype before = at - 1;
        while (before > 0 && added.contains(chain.at(before))) {
            QVERIFY2(top(chain.at(before)) <= top(name), qPrintable(name));
            --before;
        }
        QCOMPARE(chain.at(before), above);
    }
}

// With the question's answers hidden, Tab walks the column from the top.
void TestKeyboard::tabVisitsTheColumnTopDown()
{
    ShownBoard b;
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(&b.w, QStringLiteral("List1")));
    QStringList visited;
    for (int i = 0; i < 14; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QStringList expected{"List1", "List2",  "Say",   "myword", "NewGame", "Review", "MyWords",
                               "Pass",  "Finish", "About", "Record", "Snd",     "List1",  "List2"};
    QStringList known = visited;
    // Buttons added later stand where the rule above puts them.
    known.removeIf([&expected](const QString &name) { return !expected.contains(name); });
    QCOMPARE(known.mid(0, 12), expected.mid(0, 12));
}

void TestKeyboard::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("F1: about") << int(Qt::Key_F1) << "About";
    QTest::newRow("F2: new game") << int(Qt::Key_F2) << "NewGame";
    QTest::newRow("F7: pass") << int(Qt::Key_F7) << "Pass";
}

// Each key does what its button does, from the word box too, and the
// button's tooltip names it.
void TestKeyboard::keys()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    ShownBoard b;
    startGame(b.w, 1, QStringLiteral("кронслов"));
    QLineEdit *myword = edit(&b.w, QStringLiteral("myword"));
    myword->setFocus();
    const QString keyName = QKeySequence(key).toString(QKeySequence::NativeText);
    QVERIFY2(find<QWidget>(&b.w, button)->toolTip().contains(QLatin1Char('(') + keyName + ')'),
             qPrintable(find<QWidget>(&b.w, button)->toolTip()));

    QTest::keyClick(myword, Qt::Key(key));
    if (button == QLatin1String("About")) {
        QVERIFY(b.w.aboutWindow() && b.w.aboutWindow()->isVisible());
    } else if (button == QLatin1String("NewGame")) {
        QVERIFY(b.w.newGameDialog() && b.w.newGameDialog()->isVisible());
        QVERIFY(!b.w.game().state().gameOn);
    } else {
        QCOMPARE(list(&b.w, QStringLiteral("List2"))->count(), 1);
        QVERIFY(b.w.game().state().gameOn);
    }
}

void TestKeyboard::escapeClosesSideWindows_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("honour board") << "Record";
    QTest::newRow("about") << "About";
}

void TestKeyboard::escapeClosesSideWindows()
{
    QFETCH(QString, button);
    ShownBoard b;
    click(Drive::button(&b.w, button));
    QPointer<QWidget> side = button == QLatin1String("Record")
                                 ? static_cast<QWidget *>(b.w.honourBoardWindow())
                                 : static_cast<QWidget *>(b.w.aboutWindow());
    QVERIFY(side);
    QVERIFY(QTest::qWaitForWindowExposed(side));
    QTest::keyClick(side, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!side);
}

// The ring stands inside whatever holds the keyboard, the player's list at
// start among them: white outside, black inside.
void TestKeyboard::focusRingFollowsTheKeyboard()
{
    ShownBoard b;
    for (const char *name : {"List1", "myword", "NewGame", "Say", "Snd", "List1"}) {
        QWidget *control = find<QWidget>(&b.w, QLatin1String(name));
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        const QList<FocusRing *> rings = b.w.findChildren<FocusRing *>();
        QCOMPARE(rings.size(), 1);
        FocusRing *ring = rings.first();
        QCOMPARE(ring->target(), control);
        QVERIFY2(ring->isVisible(), name);
        QCOMPARE(ring->geometry(), control->rect());
        const QImage drawn = control->grab().toImage();
        const int middle = drawn.height() / 2;
        QCOMPARE(QColor(drawn.pixel(0, middle)), QColor(Qt::white));
        QCOMPARE(QColor(drawn.pixel(FocusRing::BandWidth, middle)), QColor(Qt::black));
        QCOMPARE(QColor(drawn.pixel(drawn.width() - 1, middle)), QColor(Qt::white));
    }
}

// The dialog's own order, OK first and holding the keyboard when it opens.
void TestKeyboard::dialogKeepsItsOrderAndFocus()
{
    ShownBoard b;
    QTest::keyClick(&b.w, Qt::Key_F2);
    NewGameDialog *dialog = b.w.newGameDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(dialog->focusWidget(), find<QWidget>(dialog, QStringLiteral("OK")));
    const QStringList expected{"OK",        "Cancel", "Diff1", "Diff2",   "Diff3",
                               "InputWord", "comp1",  "comp0", "timetype"};
    QCOMPARE(tabChain(find<QWidget>(dialog, QStringLiteral("OK"))), expected);
}

KRONSLOV_UI_TEST_MAIN(TestKeyboard, 800, 600, 96)

#include "tst_keyboard.moc"
