#include "UiTest.h"

#include "AboutWindow.h"
#include "BoxDriver.h"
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
    void dialogKeepsTheKeyboardAfterItsBoxes_data();
    void dialogKeepsTheKeyboardAfterItsBoxes();
    void dialogTakesTheKeyboardAtEveryOpening();
    void finishOnEitherLayout_data();
    void finishOnEitherLayout();
    void escapeAnswersNo();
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
    QTest::newRow("F8: honour board") << int(Qt::Key_F8) << "Record";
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
    } else if (button == QLatin1String("Record")) {
        QVERIFY(b.w.honourBoardWindow() && b.w.honourBoardWindow()->isVisible());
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

// A box of the dialog's own, a refusal's message or the question about a
// new main word answered НЕТ, gives the keyboard back to the dialog, where
// the player is still choosing, not to the main window below it.
void TestKeyboard::dialogKeepsTheKeyboardAfterItsBoxes_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("answer");
    QTest::newRow("too short") << QString() << int(BoxDriver::Answer::Ok);
    QTest::newRow("not added") << QStringLiteral("абвгдежзик") << int(BoxDriver::Answer::No);
}

void TestKeyboard::dialogKeepsTheKeyboardAfterItsBoxes()
{
    QFETCH(QString, word);
    QFETCH(int, answer);
    ShownBoard b;
    BoxDriver boxes;
    boxes.answer(BoxDriver::Answer(answer));
    QTest::keyClick(&b.w, Qt::Key_F2);
    NewGameDialog *dialog = b.w.newGameDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    edit(dialog, QStringLiteral("InputWord"))->setText(word);
    QTest::keyClick(find<QWidget>(dialog, QStringLiteral("OK")), Qt::Key_Return);
    QTRY_COMPARE(boxes.seen.size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QCOMPARE(dialog->focusWidget(), find<QWidget>(dialog, QStringLiteral("OK")));
    QVERIFY(!b.w.game().state().gameOn);
}

// A dialog opened again after it was closed holds the keyboard as the first did.
void TestKeyboard::dialogTakesTheKeyboardAtEveryOpening()
{
    ShownBoard b;
    for (int opening = 0; opening < 3; ++opening) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &b.w,
                        Qt::Key_F2);
        QPointer<NewGameDialog> dialog = b.w.newGameDialog();
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        QCOMPARE(QApplication::focusWidget(), find<QWidget>(dialog, QStringLiteral("OK")));
        click(button(dialog, QStringLiteral("Cancel")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        b.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.w));
    }
}

// Ctrl+E finishes the game, and so does the same key on the Russian layout,
// where it is Ctrl+У, from the word box too.
void TestKeyboard::finishOnEitherLayout_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+E") << int(Qt::Key_E);
    QTest::newRow("Ctrl+У") << 0x0423;
}

void TestKeyboard::finishOnEitherLayout()
{
    QFETCH(int, key);
    ShownBoard b;
    BoxDriver boxes;
    startGame(b.w, 1, QStringLiteral("кронслов"));
    QLineEdit *myword = edit(&b.w, QStringLiteral("myword"));
    myword->setFocus();
    myword->setText(QStringLiteral("сл"));
    myword->setCursorPosition(0);
    // With its text, since QTest spells out only the Latin keys.
    QTest::sendKeyEvent(QTest::Click, myword, Qt::Key(key), QString(QChar(key)).toLower(),
                        Qt::ControlModifier);
    QVERIFY(!b.w.game().state().gameOn);
    QVERIFY(list(&b.w, QStringLiteral("List2"))->count() > 1);
    QCOMPARE(myword->text(), QStringLiteral("сл"));
}

// Escape while ДА and НЕТ are shown answers НЕТ; otherwise it does nothing.
void TestKeyboard::escapeAnswersNo()
{
    ShownBoard b;
    startGame(b.w, 1, QStringLiteral("кронслов"));
    QLineEdit *myword = edit(&b.w, QStringLiteral("myword"));
    QTest::keyClick(myword, Qt::Key_Escape);
    QCOMPARE(label(&b.w, QStringLiteral("Status"))->text(), QStringLiteral("Ваш ход..."));
    say(b.w, QStringLiteral("сокол"));
    QVERIFY(button(&b.w, QStringLiteral("No"))->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!button(&b.w, QStringLiteral("No"))->isVisible());
    QVERIFY(list(&b.w, QStringLiteral("List1"))->count() == 0);
    QVERIFY(!b.w.game().holdsWord(QStringLiteral("сокол")));
    QCOMPARE(QApplication::focusWidget(), myword);
}

KRONSLOV_UI_TEST_MAIN(TestKeyboard, 800, 600, 96)

#include "tst_keyboard.moc"
