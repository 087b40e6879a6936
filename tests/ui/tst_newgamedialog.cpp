/*
 * Drives a real MainWindow and the new-game dialog it owns with clicks and key presses, then
 * checks widgets, the game's state, the files on disk and the cues played. The tests shown here
 * build their own GameFolder and a window on its path, so no game or setting passes from one to
 * the next. The dialog is reached through the main window's button, and its choices are read
 * either from its settings() or, after a start, from the state of the window's game. A dialog that
 * closes is deleted through the event queue, so tests that follow it to its end hold it in a
 * QPointer and let pending deletions run before they look.
 */
#include "UiTest.h"

#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace Drive;

// The new-game dialog: its controls at opening, the level options, the
// strength switch, the start with the real message boxes, Enter and Cancel.
class TestNewGameDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check failed
    // and left the function early.
    void cleanup() { UiTest::closeAllWindows(); }

    void controlsAtOpening();
    void levelOptionsShowAndHideTheWord();
    void strengthSwitch_data();
    void strengthSwitch();
    void enterAtOnceIsRefused();
    void newMainWordAsked_data();
    void newMainWordAsked();
    void enterInInputWordStarts();
    void timeLimitShown();
    void cancelKeepsSettingsWithoutGame();
    void openingDuringGameStopsIt();
    void nextOpeningStartsFromDefaults();

private:
    // Goes through the main window's button instead of constructing the dialog, so whatever the
    // window does on opening happens too; openingDuringGameStopsIt depends on that. The result is
    // the window's current dialog and must not be used after the dialog has closed.
    static NewGameDialog *open(MainWindow &w)
    {
        click(button(&w, QStringLiteral("NewGame")));
        return w.newGameDialog();
    }
};

void TestNewGameDialog::controlsAtOpening()
{
    // Declared before the window so that it is destroyed after it: the folder outlives the window
    // that works in it.
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    NewGameDialog *d = open(w);
    QVERIFY(d);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QCOMPARE(d->objectName(), QStringLiteral("NewForm"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Выбор параметров новой игры"));
    QVERIFY(d->windowFlags() & Qt::Tool);
    QVERIFY(!d->isModal());

    // The window system activates a window some time after it is shown, so this polls. The focus
    // check after it relies on the dialog being active by then.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d));
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(d, QStringLiteral("OK")));

    // Reads the shown text of a label, any kind of button or, failing both, a line edit. The last
    // cast is not checked for null, so a name passed here must belong to one of these three.
    const auto text = [d](const char *name) {
        QWidget *c = find<QWidget>(d, QLatin1String(name));
        if (auto *l = qobject_cast<QLabel *>(c))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            return b->text();
        return qobject_cast<QLineEdit *>(c)->text();
    };
    QCOMPARE(text("Label1"), QStringLiteral("Сложность:"));
    QCOMPARE(text("Diff1"), QStringLiteral("ПРОСТО - Вы выбираете главное слово и ходите первым"));
    QCOMPARE(text("Diff2"), QStringLiteral("СРЕДНЕ - Вы ходите первым, но главное слово за вас "
                                           "выбирает компьютер случайно"));
    QCOMPARE(text("Diff3"), QStringLiteral("СЛОЖНО - Главное слово выбирает компьютер в "
                                           "соответствии со своими пристрастиями и он первый "
                                           "ходит"));
    QCOMPARE(text("comp1"),
             QStringLiteral("Компьютер играет слабо - имеет ограничение длины слов"));
    QCOMPARE(text("comp0"),
             QStringLiteral("Компьютер играет сильно - не имеет ограничения длины слов"));
    QCOMPARE(text("Label3"), QStringLiteral("Время, данное вам на размышление в секундах ( 0 - нет "
                                            "ограничения по времени):"));
    QCOMPARE(text("timetype"), QStringLiteral("0"));
    QCOMPARE(text("Label2"), QStringLiteral("Главное слово:"));
    QCOMPARE(text("InputWord"), QString());
    QCOMPARE(text("OK"), QStringLiteral("ОК"));
    QCOMPARE(text("Cancel"), QStringLiteral("Отмена"));

    QVERIFY(button(d, QStringLiteral("Diff1"))->isChecked());
    QVERIFY(button(d, QStringLiteral("comp0"))->isChecked());
    QVERIFY(!button(d, QStringLiteral("comp1"))->isChecked());
    for (const char *name : {"OK", "Cancel"}) {
        auto *b = find<QPushButton>(d, QLatin1String(name));
        // With both properties off, Qt's default-button handling cannot turn Enter pressed in
        // another field into a click on OK or Cancel.
        QVERIFY(!b->isDefault() && !b->autoDefault());
    }
    // value(0) yields an empty string when the font names no family, so the comparison fails
    // cleanly instead of reading past the list.
    QCOMPARE(find<QWidget>(d, QStringLiteral("InputWord"))->font().families().value(0),
             QStringLiteral("Liberation Sans"));
    QCOMPARE(find<QWidget>(d, QStringLiteral("InputWord"))->font().pointSizeF(), 12.0);
    QCOMPARE(label(d, QStringLiteral("Label1"))->font().pointSizeF(), 12.0);

    // Tab order: OK, Cancel, the options, the word, the strength, the time.
    QStringList chain;
    QWidget *start = find<QWidget>(d, QStringLiteral("OK"));
    QWidget *c = start;
    // The focus chain is a ring that also holds widgets Tab does not stop at, so those are
    // filtered out and the walk ends on returning to OK. The limit of 20 names ends it if OK is
    // not met again.
    do {
        if (c->focusPolicy() & Qt::TabFocus)
            chain << c->objectName();
        c = c->nextInFocusChain();
    } while (c != start && chain.size() < 20);
    // Only the first nine stops are compared; a widget further along the chain would not fail the
    // test.
    QCOMPARE(chain.mid(0, 9), (QStringList{"OK", "Cancel", "Diff1", "Diff2", "Diff3", "InputWord",
                                           "comp1", "comp0", "timetype"}));
}

void TestNewGameDialog::levelOptionsShowAndHideTheWord()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    NewGameDialog *d = open(w);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QLineEdit *word = edit(d, QStringLiteral("InputWord"));
    // Typed before the level changes so that the check after returning to Diff1 can show that
    // hiding the field keeps its text.
    word->setText(QStringLiteral("слово"));

    for (int level : {2, 3}) {
        click(button(d, QStringLiteral("Diff%1").arg(level)));
        // The digit in the button's name is also the numeric value of Level: 2 clicks Diff2 and
        // expects Level(2), which is Medium.
        QCOMPARE(d->settings().level, static_cast<Level>(level));
        QVERIFY(!word->isVisible());
        QVERIFY(!label(d, QStringLiteral("Label2"))->isVisible());
    }
    click(button(d, QStringLiteral("Diff1")));
    QCOMPARE(d->settings().level, Level::Easy);
    // isVisible() is true only if the parents are shown as well, which is why this test shows the
    // main window and waits for the dialog first.
    QVERIFY(word->isVisible());
    QVERIFY(label(d, QStringLiteral("Label2"))->isVisible());
    QCOMPARE(word->text(), QStringLiteral("слово"));

    // The arrow keys select too, and the selection runs the option's Click.
    button(d, QStringLiteral("Diff1"))->setFocus();
    // Qt moves the selection from the button that has the keyboard focus, so Diff1 must be focused
    // before the key is sent.
    QTest::keyClick(button(d, QStringLiteral("Diff1")), Qt::Key_Right);
    QVERIFY(button(d, QStringLiteral("Diff2"))->isChecked());
    QCOMPARE(d->settings().level, Level::Medium);
}

void TestNewGameDialog::strengthSwitch_data()
{
    // Each row gives the boxes to click in order and whether the computer ends up weak. The dialog
    // opens strong and each click flips it, so an odd number of clicks gives 1 and an even number
    // 0, whichever boxes are hit.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("weak");
    QTest::newRow("unchecked comp1") << QStringList{"comp1"} << 1;
    QTest::newRow("checked comp0") << QStringList{"comp0"} << 1;
    QTest::newRow("comp1 twice") << QStringList{"comp1", "comp1"} << 0;
    QTest::newRow("comp0 twice") << QStringList{"comp0", "comp0"} << 0;
    QTest::newRow("comp1 then unchecked comp0") << QStringList{"comp1", "comp0"} << 0;
    QTest::newRow("five clicks") << QStringList{"comp0", "comp1", "comp0", "comp0", "comp1"} << 1;
}

void TestNewGameDialog::strengthSwitch()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, weak);
    GameFolder folder;
    MainWindow w(folder.path());
    NewGameDialog *d = open(w);
    auto *comp0 = find<QCheckBox>(d, QStringLiteral("comp0"));
    auto *comp1 = find<QCheckBox>(d, QStringLiteral("comp1"));
    for (const QString &name : clicks) {
        // Taken before the click, since the expected result is the opposite of the previous state
        // and not a property of the box clicked. In the row "five clicks" the states run weak,
        // strong, weak, strong, weak.
        const bool weakBefore = comp1->isChecked();
        click(find<QWidget>(d, name));
        // Every click flips the switch; exactly one box is checked.
        QVERIFY(comp0->isChecked() != comp1->isChecked());
        QCOMPARE(comp1->isChecked(), !weakBefore);
        QCOMPARE(d->settings().strength, comp1->isChecked() ? Strength::Weak : Strength::Strong);
    }
    QCOMPARE(d->settings().strength, weak ? Strength::Weak : Strength::Strong);

    // A start takes the strength along.
    edit(d, QStringLiteral("InputWord"))->setText(QStringLiteral("кронслов"));
    // An easy game with this word starts within the click, with no question asked, so the state
    // can be checked at once.
    click(button(d, QStringLiteral("OK")));
    QVERIFY(w.game().state().gameOn);
    QCOMPARE(w.game().state().strength, weak ? Strength::Weak : Strength::Strong);
}

void TestNewGameDialog::enterAtOnceIsRefused()
{
    GameFolder folder;
    // The message box comes up while the key press is being handled, and seen is read right after
    // it, so the driver must be in place beforehand.
    BoxDriver boxes;
    MainWindow w(folder.path());
    w.show();
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    QPointer<NewGameDialog> d = open(w);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // The key goes to whatever has the focus, so the test waits until that is OK. Setting the word
    // by setText afterwards leaves the focus there.
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(d, QStringLiteral("OK")));
    edit(d, QStringLiteral("InputWord"))->setText(QStringLiteral("кот"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    // The real message box, with the program's name as its title, over the
    // dialog but the main window's, since the dialog goes when it closes.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QStringLiteral("message"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("Слишком маленькое слово!"));
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Кронслов"));
    QCOMPARE(boxes.seen[0].buttons.size(), 1);
    QCOMPARE(boxes.seen[0].parent.data(), static_cast<QWidget *>(&w));
    // The QPointer turns null if the dialog is deleted, so this shows that a refusal keeps the
    // same dialog open, with only the word cleared.
    QVERIFY(d && d->isVisible());
    QVERIFY(edit(d, QStringLiteral("InputWord"))->text().isEmpty());
    QVERIFY(!w.game().state().gameOn);
    // A successful start plays one cue, as enterInInputWordStarts checks; a refused one plays
    // none.
    QCOMPARE(cues.count(), 0);
}

void TestNewGameDialog::newMainWordAsked_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestNewGameDialog::newMainWordAsked()
{
    QFETCH(bool, yes);
    GameFolder folder;
    BoxDriver boxes;
    boxes.answer(yes ? BoxDriver::Answer::Yes : BoxDriver::Answer::No);
    MainWindow w(folder.path());
    w.show();
    QPointer<NewGameDialog> d = open(w);
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // Read before OK is clicked, as the base for both outcomes: Yes must leave these bytes in
    // place and append to them, No must leave the file as it was.
    const QByteArray before = folder.bytes(QStringLiteral("mwords.dat"));
    edit(d, QStringLiteral("InputWord"))->setText(QStringLiteral("Словарь"));
    click(button(d, QStringLiteral("OK")));
    // deleteLater() acts only when its event is delivered. Without this call the QPointer would
    // still be set after Yes, although the dialog had closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Добавление слова"));
    QCOMPARE(boxes.seen[0].text,
             QStringLiteral("Добавить это слово в базу данных новых слов? Проверьте правильность "
                            "ввода и отсутствие знаков препинания."));
    QStringList captions = boxes.seen[0].buttons;
    // Captions may carry mnemonic marks, and the order of the buttons depends on the platform, so
    // the marks are removed and the list is sorted before comparing.
    captions.replaceInStrings(QStringLiteral("&"), QString());
    captions.sort();
    // The exact captions are compared only when the application has this property set; otherwise
    // it is enough that there are two buttons.
    if (qApp->property("kronslovRussianQt").toBool())
        QCOMPARE(captions, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    else
        QCOMPARE(captions.size(), 2);

    if (yes) {
        QVERIFY(!d);
        QVERIFY(w.game().state().gameOn);
        // The word was entered as "Словарь" and is shown in capitals.
        QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("СЛОВАРЬ"));
        // The whole file is compared, so this also proves that the earlier entries are unchanged
        // and that just one line, ended by CR LF, was added.
        QCOMPARE(folder.bytes(QStringLiteral("mwords.dat")),
                 before + "\xF1\xEB\xEE\xE2\xE0\xF0\xFC\r\n");
    } else {
        QVERIFY(d && d->isVisible());
        QVERIFY(edit(d, QStringLiteral("InputWord"))->text().isEmpty());
        QVERIFY(!w.game().state().gameOn);
        QCOMPARE(folder.bytes(QStringLiteral("mwords.dat")), before);
    }
}

void TestNewGameDialog::enterInInputWordStarts()
{
    GameFolder folder;
    MainWindow w(folder.path());
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    QPointer<NewGameDialog> d = open(w);
    QLineEdit *word = edit(d, QStringLiteral("InputWord"));
    type(word, QStringLiteral("КРОНСЛОВ"));
    // Key_Enter is the keypad's key, unlike the Key_Return used in enterAtOnceIsRefused. Shift is
    // held to show that a modifier does not stop the start.
    QTest::keyClick(word, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d);
    QVERIFY(w.game().state().gameOn);
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("КРОНСЛОВ"));
    QCOMPARE(cues.count(), 1);
    // The first index picks the emission, the second its argument, which is the cue as a number.
    QCOMPARE(cues.at(0).at(0).toInt(), int(Cue::NewGame));
}

void TestNewGameDialog::timeLimitShown()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    // The time field may hold more than digits: "12 секунд" gives a limit of 12.
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("12 секунд"));
    QLabel *bTime = label(&w, QStringLiteral("BTime"));
    QVERIFY(bTime->isVisible());
    QCOMPARE(bTime->text(), QStringLiteral("12"));
    QCOMPARE(w.game().state().timeLimit, 12.0);
    // The countdown runs on the real timer.
    QTRY_VERIFY_WITH_TIMEOUT(bTime->text() != QStringLiteral("12"), 5000);
    QVERIFY(w.game().state().timeLeft < 12.0);
}

void TestNewGameDialog::cancelKeepsSettingsWithoutGame()
{
    GameFolder folder;
    MainWindow w(folder.path());
    QPointer<NewGameDialog> d = open(w);
    click(button(d, QStringLiteral("Diff3")));
    click(button(d, QStringLiteral("comp1")));
    click(button(d, QStringLiteral("Cancel")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d);
    // The choices of a cancelled dialog reach no game: the next game is
    // asked for with a new dialog, which starts from the defaults.
    QVERIFY(!w.game().state().gameOn);
    QCOMPARE(w.game().state().level, Level::Easy);
    QCOMPARE(w.game().state().strength, Strength::Strong);

    // The close box is Cancel.
    d = open(w);
    // close() returns true only if the dialog accepts being closed.
    QVERIFY(d->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both are checked: the object is gone, and the main window no longer hands out a pointer to
    // it.
    QVERIFY(!d && !w.newGameDialog());
    QVERIFY(!w.game().state().gameOn);
}

void TestNewGameDialog::openingDuringGameStopsIt()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    // A time limit is needed here, so that there is a running timer and a visible clock for the
    // opening to stop.
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    QVERIFY(w.game().state().gameOn);
    QVERIFY(find<QTimer>(&w, QStringLiteral("Blitz"))->isActive());
    // The returned dialog is not needed; the effect on the running game is what counts, and it
    // must be there as soon as the click returns.
    open(w);
    QVERIFY(!w.game().state().gameOn);
    QVERIFY(!find<QTimer>(&w, QStringLiteral("Blitz"))->isActive());
    QVERIFY(!label(&w, QStringLiteral("BTime"))->isVisible());
    QCOMPARE(w.game().state().timeLimit, 0.0);
    // Moves are refused until a game starts.
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    click(button(&w, QStringLiteral("Say")));
    // The spy was created after the dialog opened, so the one cue counted comes from the refused
    // move alone.
    QCOMPARE(cues.count(), 1);
}

void TestNewGameDialog::nextOpeningStartsFromDefaults()
{
    GameFolder folder;
    MainWindow w(folder.path());
    // A hard game against the weak computer...
    QPointer<NewGameDialog> d = open(w);
    click(button(d, QStringLiteral("Diff3")));
    click(button(d, QStringLiteral("comp1")));
    click(button(d, QStringLiteral("OK")));
    // Unlike an easy game, a hard one is not ready when the click returns. The polling keeps the
    // event loop running, which lets the start finish and the dialog be deleted.
    QTRY_VERIFY(!d); // once the scores made in the background are there
    QCOMPARE(w.game().state().level, Level::Hard);

    // ... then an easy word confirmed without touching anything else.
    d = open(w);
    QVERIFY(button(d, QStringLiteral("Diff1"))->isChecked());
    QVERIFY(button(d, QStringLiteral("comp0"))->isChecked());
    QCOMPARE(edit(d, QStringLiteral("timetype"))->text(), QStringLiteral("0"));
    edit(d, QStringLiteral("InputWord"))->setText(QStringLiteral("кронслов"));
    click(button(d, QStringLiteral("OK")));
    // The previous game was hard and weak, so Easy and Strong here can only come from the new
    // dialog's own defaults.
    QCOMPARE(w.game().state().level, Level::Easy);
    QCOMPARE(w.game().state().strength, Strength::Strong);
    QVERIFY(w.game().state().gameOn);
}

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included at the
// end, after the class is complete.
KRONSLOV_UI_TEST_MAIN(TestNewGameDialog, 800, 600, 96)
#include "tst_newgamedialog.moc"
