/*
 * Drives a MainWindow through its own widgets and compares texts, colours, lists, files and game
 * state with fixed expectations. Each test builds its own GameFolder first and a window on that
 * folder's path second, so the folder is still there when the window is destroyed. Controls are
 * looked up by object name, which makes those names part of what is tested. Input goes through the
 * Drive helpers (click, type, say, startGame); results are read back from the widgets, from
 * game().state(), from the cuePlayed signal or from the folder's files. What arrives through the
 * event loop, such as focus, activation and the sound players, is waited for with the QTRY macros.
 */
#include "UiTest.h"

#include "AboutWindow.h"
#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "HistoryStore.h"
#include "HonourBoardWindow.h"
#include "JobLatch.h"
#include "MainWindow.h"
#include "NewGameDialog.h"
#include "SoundCues.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTimer>
#include <QWindow>

using namespace Drive;

// The main window on an 800 x 600 screen: its controls as created, the sound
// switch, the cues, Enter in the entry box, the board reset of NewGame, the
// secondary windows, and the report of a missing dictionary.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and after each data row, a failed one included.
    // Windows left open would otherwise be counted by visibleWindows or take the focus in the next
    // test.
    void cleanup() { UiTest::closeAllWindows(); }

    void controlsAsCreated_data();
    void controlsAsCreated();
    void fontsAndColours_data();
    void fontsAndColours();
    void tabOrderAndFocus();
    void picturesAsShown();
    void timersAndPlayers();
    void afterTheFirstFrame();
    void soundSwitch();
    void cuesHeard();
    void enterInMywordSays_data();
    void enterInMywordSays();
    void newGameCancelledResetsBoard();
    void secondaryWindowsRaisedNotDuplicated();
    void closingMainWindowLeavesOthersOpen();
    void closingKeepsOrCutsTheGameShort_data();
    void closingKeepsOrCutsTheGameShort();
    void missingDictionaryReportedOnce();
};

void TestMainWindow::controlsAsCreated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");

    const auto row = [](const char *name, const QString &text, bool shown) {
        // The row's name is also the object name to look up, so a failure report names the control
        // at fault.
        QTest::newRow(name) << QString::fromLatin1(name) << text << shown;
    };
    row("MainWord", QStringLiteral("Нажмите кнопку \"Новая игра\"..."), true);
    row("Label1", QStringLiteral("ВЫ:"), true);
    row("Label2", QStringLiteral("КОМПЬЮТЕР:"), true);
    row("NewGame", QStringLiteral("Новая игра"), true);
    // The clock label starts hidden and without text; newGameCancelledResetsBoard shows it filled
    // by a game with a time limit.
    row("BTime", QString(), false);
    row("Say", QStringLiteral("Сказать слово"), true);
    row("Pass", QStringLiteral("Пропускаю ход"), true);
    row("Record", QStringLiteral("Таблица рекордов"), true);
    row("About", QStringLiteral("О программе..."), true);
    row("Snd", QStringLiteral("Звук!"), true);
    row("Label3", QStringLiteral("Введите слово..."), true);
    row("Score1", QStringLiteral("Очки: 0"), true);
    row("Score2", QStringLiteral("Очки: 0"), true);
    // The two answer buttons exist from the start but stay hidden until a word is in question;
    // cuesHeard follows them through that.
    row("Yes", QStringLiteral("ДА"), false);
    row("No", QStringLiteral("НЕТ"), false);
    row("Status", QStringLiteral("Нажмите кнопку \"Новая игра\""), true);
}

void TestMainWindow::controlsAsCreated()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, shown);

    GameFolder folder;
    MainWindow w(folder.path());
    QCOMPARE(w.objectName(), QStringLiteral("FormMain"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Кронслов"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // The lookup is by QWidget because a row may name a label or a button; the casts below tell
    // which it is, and any other kind fails the row.
    QWidget *control = find<QWidget>(&w, name);
    QVERIFY(control);
    if (auto *l = qobject_cast<QLabel *>(control))
        QCOMPARE(l->text(), text);
    else if (auto *b = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(b->text(), text);
        // Both flags stay off, so no button is marked as the one Enter presses; Enter belongs to
        // the entry box (enterInMywordSays).
        QVERIFY(!b->isDefault());
        QVERIFY(!b->autoDefault());
    } else
        QFAIL("unexpected kind of control");
    // isVisible is false for a child as long as its window is hidden, so this comparison needs the
    // show and the wait above.
    QCOMPARE(control->isVisible(), shown);
}

void TestMainWindow::fontsAndColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("transparent");

    const QColor yellow(255, 255, 0), green(0, 255, 0), red(255, 0, 0), black(0, 0, 0);
    const QString serif = QStringLiteral("Liberation Serif");
    const QString sans = QStringLiteral("Liberation Sans");
    QTest::newRow("MainWord") << "MainWord" << serif << 27.75 << true << yellow << true;
    QTest::newRow("Label1") << "Label1" << sans << 18.0 << false << green << true;
    QTest::newRow("Label2") << "Label2" << sans << 18.0 << false << green << true;
    // The one opaque label of the table: red on its own yellow, where the others let the
    // background picture through.
    QTest::newRow("BTime") << "BTime" << sans << 24.0 << false << red << false;
    QTest::newRow("Label3") << "Label3" << sans << 13.5 << false << green << true;
    QTest::newRow("Score1") << "Score1" << sans << 13.5 << false << red << true;
    QTest::newRow("Score2") << "Score2" << sans << 13.5 << false << red << true;
    QTest::newRow("Status") << "Status" << serif << 24.0 << false << black << true;
}

void TestMainWindow::fontsAndColours()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QColor, text);
    QFETCH(bool, transparent);

    GameFolder folder;
    MainWindow w(folder.path());
    QLabel *l = label(&w, name);
    QVERIFY(l);
    // This is the family asked for, not the one the system resolved. value(0) gives an empty
    // string for an empty list, so that case fails the comparison instead of asserting.
    QCOMPARE(l->font().families().value(0), family);
    // Sizes such as 27.75 and 13.5 need pointSizeF; pointSize would round them to whole points.
    QCOMPARE(l->font().pointSizeF(), points);
    QCOMPARE(l->font().bold(), bold);
    QCOMPARE(textColour(l), text);
    // A label that fills its background hides the picture behind it, so transparent means the fill
    // is off.
    QCOMPARE(l->autoFillBackground(), !transparent);
    if (!transparent)
        QCOMPARE(l->palette().color(QPalette::Window), QColor(255, 255, 0));

    // The stand-ins are asked for first, the Windows family after them.
    const QStringList families = l->font().families();
    // A serif row must also name Times New Roman, any other row MS Sans Serif. This checks
    // presence; the comparison with value(0) above fixes which family leads.
    QVERIFY(families.contains(family == QStringLiteral("Liberation Serif")
                                  ? QStringLiteral("Times New Roman")
                                  : QStringLiteral("MS Sans Serif")));
}

void TestMainWindow::tabOrderAndFocus()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Activation comes from the window system after the show, so the focus is polled for rather
    // than read once.
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(&w, QStringLiteral("List1")));

    // Yes and No are listed although they are hidden at this point: the focus chain holds hidden
    // widgets too, and the walk below does not look at visibility.
    const QStringList expected{"List1", "List2", "Say",    "myword", "NewGame", "Yes",
                               "No",    "Pass",  "Finish", "About",  "Record",  "Snd"};
    QStringList order;
    QWidget *start = find<QWidget>(&w, QStringLiteral("List1"));
    QWidget *next = start;
    // The focus chain is a ring. The test stands at the end because next equals start on entry; a
    // plain while loop would stop before visiting anything.
    do {
        // The ring also passes through labels and the inner parts of the lists. The policy is a
        // set of bits, so the mask accepts StrongFocus and WheelFocus as well as plain TabFocus,
        // and the name filter drops the inner widgets.
        if ((next->focusPolicy() & Qt::TabFocus) && expected.contains(next->objectName()))
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start);
    QCOMPARE(order, expected);

    // The lists and the entry box have the light yellow background.
    for (const char *name : {"List1", "List2", "myword"})
        QCOMPARE(find<QWidget>(&w, QLatin1String(name))->palette().color(QPalette::Base),
                 QColor(255, 255, 192));
}

void TestMainWindow::picturesAsShown()
{
    GameFolder folder;
    MainWindow w(folder.path());
    auto *background = find<QLabel>(&w, QStringLiteral("Image1"));
    QVERIFY(background->hasScaledContents());
    // Read at the size it is shown at, so that its first paint scales
    // nothing, and just as the label would have scaled it.
    const QPixmap shown = background->pixmap();
    // A pixmap's size is in device pixels and a widget's in logical ones: at a ratio of 2, a label
    // of 400 x 300 needs a pixmap of 800 x 600.
    QCOMPARE(shown.size(), background->size() * background->devicePixelRatio());
    const QImage expected =
        QImage(QStringLiteral(":/kronslov/background.jpg"))
            .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // QImage's comparison takes the pixel format into account, and the trip through QPixmap may
    // change it, so the format is aligned first.
    QCOMPARE(shown.toImage().convertToFormat(expected.format()), expected);
    QCOMPARE(w.windowIcon().availableSizes(), QList<QSize>{QSize(256, 256)});
}

void TestMainWindow::timersAndPlayers()
{
    GameFolder folder;
    MainWindow w(folder.path());
    auto *blitz = find<QTimer>(&w, QStringLiteral("Blitz"));
    auto *timer = find<QTimer>(&w, QStringLiteral("Timer"));
    // Both pointers are checked before use, since a lookup that finds nothing would crash the
    // lines below.
    QVERIFY(blitz && timer);
    QVERIFY(!blitz->isActive());
    QVERIFY(!timer->isActive());
    // The players come with the sound library, which is linked meanwhile.
    for (int n = 0; n < 6; ++n)
        QTRY_VERIFY(find<QSoundEffect>(&w, QStringLiteral("MMControl(%1)").arg(n)));

    // A game starts the countdown timer; the end of the dialog's load stops it.
    startGame(w, 1, QStringLiteral("кронслов"));
    // The timer runs even though startGame was given no time limit here.
    QVERIFY(blitz->isActive());
    QCOMPARE(blitz->interval(), 100);
    // The click opens the dialog, and the running game ends with it, before anything is chosen
    // there.
    click(button(&w, QStringLiteral("NewGame")));
    QVERIFY(!blitz->isActive());
}

// What the first frame does not show waits for it: the sound library is
// not linked, and the dictionary read meanwhile not taken over (which starts
// the hard level's counting), until the window has painted; then both come.
void TestMainWindow::afterTheFirstFrame()
{
    GameFolder folder;
    // Held before the window exists, so that a counting job cannot slip through before the test
    // looks for it.
    JobLatch::hold(JobLatch::Work::Counting);
    MainWindow w(folder.path());
    // Declared after the window and therefore run before its destruction, also when a failed check
    // returns early; the job is not left held while the window goes down.
    const auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::Counting); });
    // An event filter sees the paint before the window handles it, so the values are those from
    // just before the first frame. They are stored and checked later because QVERIFY cannot return
    // from a function with a bool result.
    struct AtFirstPaint : QObject {
        MainWindow *window = nullptr;
        bool seen = false;
        bool linking = false;
        bool loaded = false;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The seen flag keeps later paints from overwriting the first reading, and the
            // comparison with window ignores other watched objects.
            if (!seen && watched == window && event->type() == QEvent::Paint) {
                seen = true;
                linking = window->soundCues()->isLinkStarted();
                loaded = window->game().isLoaded();
            }
            // False passes the event on; true would swallow the paint.
            return false;
        }
    } first;
    first.window = &w;
    // The filter object is destroyed before the window, and its QObject destructor takes it off
    // the window's filter list.
    w.installEventFilter(&first);
    w.showMaximized();
    QTRY_VERIFY(first.seen);
    QVERIFY(!first.linking);
    QVERIFY(!first.loaded);
    for (int n = 0; n < 6; ++n)
        QTRY_VERIFY(find<QSoundEffect>(&w, QStringLiteral("MMControl(%1)").arg(n)));
    QTRY_VERIFY(w.game().isLoaded());
    // The latch keeps the job waiting, which makes its start observable: exactly one counting job
    // must have arrived once the dictionary is taken over.
    QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::Counting), 1);
}

void TestMainWindow::soundSwitch()
{
    GameFolder folder;
    MainWindow w(folder.path());
    // The spy sits on the window's signal, so the test needs no audible output and sees just what
    // the window announces.
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    QAbstractButton *snd = button(&w, QStringLiteral("Snd"));
    QAbstractButton *say = button(&w, QStringLiteral("Say"));
    QVERIFY(w.game().state().soundOn);

    click(snd);
    QCOMPARE(snd->text(), QStringLiteral("НЕТ звука"));
    QVERIFY(!w.game().state().soundOn);
    click(say); // refused: no game runs, but the sound is off
    QCOMPARE(cues.count(), 0);

    click(snd);
    QCOMPARE(snd->text(), QStringLiteral("Звук!"));
    QVERIFY(w.game().state().soundOn);
    click(say);
    // The count covers the whole test: neither click on the switch made a cue, and the earlier
    // refusal is not played late.
    QCOMPARE(cues.count(), 1);
    QCOMPARE(cues.at(0).at(0).toInt(), int(Cue::Illegal));
}

void TestMainWindow::cuesHeard()
{
    GameFolder folder;
    MainWindow w(folder.path());
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    // Returns the cues since the previous call and empties the spy, so each comparison stands for
    // the steps just above it. The lists are compared whole: an extra cue fails as surely as a
    // missing one.
    const auto heard = [&cues] {
        QList<Cue> list;
        for (const QList<QVariant> &c : cues)
            list << static_cast<Cue>(c.at(0).toInt());
        cues.clear();
        return list;
    };

    click(button(&w, QStringLiteral("Pass"))); // no game
    QCOMPARE(heard(), QList<Cue>{Cue::Illegal});

    startGame(w, 1, QStringLiteral("кронслов"));
    QCOMPARE(heard(), QList<Cue>{Cue::NewGame});

    // "кот" has a т, which is not among the letters of "кронслов".
    say(w, QStringLiteral("кот")); // does not fit
    say(w, QStringLiteral("кот")); // again, from its beginning
    QCOMPARE(heard(), (QList<Cue>{Cue::Illegal, Cue::Illegal}));
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("Это слово не подходит"));
    QCOMPARE(textColour(label(&w, QStringLiteral("Status"))), QColor(255, 0, 0));

    // Emptied first, so that nothing left over from the refused word can join the next one.
    edit(&w, QStringLiteral("myword"))->clear();
    say(w, QStringLiteral("слон")); // accepted: no cue, the computer answers
    QCOMPARE(heard(), QList<Cue>{});
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{QStringLiteral("слон")});
    // The computer's answer is already in its list when say returns; no waiting is needed.
    QCOMPARE(entries(list(&w, QStringLiteral("List2"))), QStringList{QStringLiteral("слово")});
    QCOMPARE(list(&w, QStringLiteral("List2"))->selectedItems().constFirst()->text(),
             QStringLiteral("слово"));
    // The scores equal the word lengths: four letters in "слон", five in "слово". Note the two
    // spaces before the digit, where the text at the start has one.
    QCOMPARE(label(&w, QStringLiteral("Score1"))->text(), QStringLiteral("Очки:  4"));
    QCOMPARE(label(&w, QStringLiteral("Score2"))->text(), QStringLiteral("Очки:  5"));
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("Ваш ход..."));
    QCOMPARE(textColour(label(&w, QStringLiteral("Status"))), QColor(0, 255, 0));

    // A word not in the dictionary: the question, in white, with ДА and НЕТ.
    say(w, QStringLiteral("кров"));
    QCOMPARE(heard(), QList<Cue>{Cue::Illegal});
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Не знаю такого слова. Записать?"));
    QCOMPARE(textColour(label(&w, QStringLiteral("Status"))), QColor(255, 255, 255));
    // The window was not shown until now. The clicks do without that, but isVisible of the two
    // buttons would be false inside a hidden window.
    w.show();
    QVERIFY(button(&w, QStringLiteral("Yes"))->isVisible());
    QVERIFY(button(&w, QStringLiteral("No"))->isVisible());
    click(button(&w, QStringLiteral("Yes")));
    QVERIFY(!button(&w, QStringLiteral("Yes"))->isVisible());
    QVERIFY(!button(&w, QStringLiteral("No"))->isVisible());
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))).last(), QStringLiteral("кров"));
    // The accepted word is also written to the dictionary file, as its last line: the four bytes
    // are "кров" in Windows-1251, one byte a letter, followed by CR LF.
    QVERIFY(folder.bytes(QStringLiteral("words.dat")).endsWith("\xEA\xF0\xEE\xE2\r\n"));
}

void TestMainWindow::enterInMywordSays_data()
{
    // Key and modifiers travel as int and are cast back to Qt's enums in the test, which spares a
    // metatype for them.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
}

void TestMainWindow::enterInMywordSays()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    GameFolder folder;
    MainWindow w(folder.path());
    startGame(w, 1, QStringLiteral("кронслов"));
    QLineEdit *myword = edit(&w, QStringLiteral("myword"));
    type(myword, QStringLiteral("слон"));
    QTest::keyClick(myword, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{QStringLiteral("слон")});
    // An accepted word leaves the entry box empty, ready for the next one.
    QVERIFY(myword->text().isEmpty());
}

void TestMainWindow::newGameCancelledResetsBoard()
{
    GameFolder folder;
    MainWindow w(folder.path());
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    say(w, QStringLiteral("слон"));
    // The window is never shown in this test, so isVisible would be false throughout. isVisibleTo
    // tells whether the label would be visible if the window were.
    QVERIFY(label(&w, QStringLiteral("BTime"))->isVisibleTo(&w));
    QCOMPARE(label(&w, QStringLiteral("BTime"))->text(), QStringLiteral("30"));

    click(button(&w, QStringLiteral("NewGame")));
    // The game is over as soon as the dialog opens; Cancel does not bring it back.
    QVERIFY(!w.game().state().gameOn);
    QVERIFY(!label(&w, QStringLiteral("BTime"))->isVisibleTo(&w));
    // A QPointer turns null when its object is destroyed, which is how the end of the dialog is
    // observed below.
    QPointer<NewGameDialog> dialog = w.newGameDialog();
    QVERIFY(dialog);
    click(button(dialog, QStringLiteral("Cancel")));
    // The closed dialog is destroyed by a deferred delete, which waits for the event loop. Sending
    // those events here carries it out at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);

    QVERIFY(!w.game().state().gameOn);
    // The limit of 30 from the ended game must not carry over.
    QCOMPARE(w.game().state().timeLimit, 0.0);
    QCOMPARE(list(&w, QStringLiteral("List1"))->count(), 0);
    QCOMPARE(list(&w, QStringLiteral("List2"))->count(), 0);
    QCOMPARE(label(&w, QStringLiteral("Score1"))->text(), QStringLiteral("Очки: 0"));
    QCOMPARE(label(&w, QStringLiteral("Score2"))->text(), QStringLiteral("Очки: 0"));
    // No game runs: the status line says how to start one, as at load.
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Нажмите кнопку \"Новая игра\""));
    QCOMPARE(textColour(label(&w, QStringLiteral("Status"))), QColor(0, 0, 0));
    // The main word survives the reset, unlike the lists, the scores and the status line.
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("КРОНСЛОВ"));
    QVERIFY(!find<QTimer>(&w, QStringLiteral("Blitz"))->isActive());
}

void TestMainWindow::secondaryWindowsRaisedNotDuplicated()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    click(button(&w, QStringLiteral("About")));
    QPointer<AboutWindow> about = w.aboutWindow();
    QVERIFY(about && about->isVisible());
    click(button(&w, QStringLiteral("About")));
    // The same pointer shows that the window still holds its first instance; the count of visible
    // windows shows that no second one was opened beside it.
    QCOMPARE(w.aboutWindow(), about.data());
    QCOMPARE(UiTest::visibleWindows(QStringLiteral("AboutForm")).size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), about.data());

    click(button(&w, QStringLiteral("Record")));
    QPointer<HonourBoardWindow> board = w.honourBoardWindow();
    QVERIFY(board && board->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), board.data());
    click(button(&w, QStringLiteral("Record")));
    QCOMPARE(w.honourBoardWindow(), board.data());
    QCOMPARE(UiTest::visibleWindows(QStringLiteral("RecordForm")).size(), 1);

    // The dialog comes to the front unchanged, and the board is reset again.
    click(button(&w, QStringLiteral("NewGame")));
    QPointer<NewGameDialog> dialog = w.newGameDialog();
    QVERIFY(dialog);
    click(button(dialog, QStringLiteral("Diff2")));
    QCOMPARE(dialog->settings().level, Level::Medium);
    // A marker text: if the second click left the board alone, the "x" would still be there below.
    label(&w, QStringLiteral("Status"))->setText(QStringLiteral("x"));
    click(button(&w, QStringLiteral("NewGame")));
    QCOMPARE(w.newGameDialog(), dialog.data());
    QCOMPARE(UiTest::visibleWindows(QStringLiteral("NewForm")).size(), 1);
    // The chosen level survives the second click, so the dialog was neither replaced nor set back
    // to its defaults.
    QVERIFY(button(dialog, QStringLiteral("Diff2"))->isChecked());
    QCOMPARE(dialog->settings().level, Level::Medium);
    // While the dialog is open the status line reads as for a move; the hint about starting a game
    // returns on Cancel, as newGameCancelledResetsBoard shows.
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("Ваш ход..."));
    QTRY_COMPARE(QApplication::activeWindow(), dialog.data());

    // Closed, each is destroyed; the next opening makes a new one.
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
    click(button(&w, QStringLiteral("About")));
    QVERIFY(w.aboutWindow());
}

void TestMainWindow::closingMainWindowLeavesOthersOpen()
{
    GameFolder folder;
    // On the heap, because the test must destroy the window itself at a chosen moment, after
    // looking at the others on their own.
    auto *w = new MainWindow(folder.path());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    click(button(w, QStringLiteral("About")));
    click(button(w, QStringLiteral("Record")));
    click(button(w, QStringLiteral("NewGame")));
    QPointer<QWidget> about = w->aboutWindow(), board = w->honourBoardWindow(),
                      dialog = w->newGameDialog();

    for (QWidget *other : {about.data(), board.data(), dialog.data()}) {
        QVERIFY(other->isWindow());
        // windowHandle is null until the native window has been created, so the exposure comes
        // before the look at the transient parent.
        QVERIFY(QTest::qWaitForWindowExposed(other));
        // In front of the main window, which the window system keeps them.
        QCOMPARE(other->windowHandle()->transientParent(), w->windowHandle());
        // ... and of a type the window system keeps in front (X11 marks no
        // other type as transient).
        QVERIFY(other->windowType() == Qt::Dialog || other->windowType() == Qt::Tool);
        QVERIFY(!other->isModal());
        // Each keeps the program running while it is open.
        QVERIFY(other->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(other->testAttribute(Qt::WA_DeleteOnClose));
    }
    QVERIFY(dialog->windowFlags() & Qt::Tool);

    // Closing hides the main window but does not destroy it, so the three pointers stay valid for
    // the loop below.
    QVERIFY(w->close());
    for (QWidget *other : {about.data(), board.data(), dialog.data()}) {
        QVERIFY(other->isVisible());
        // On their own now: a window in front of another does not keep the
        // program running.
        QVERIFY(!other->windowHandle()->transientParent());
    }
    delete w; // the program's end takes the others with it
    // The three windows are still owned by the main window although they no longer stand in front
    // of it.
    QVERIFY(!about && !board && !dialog);
}

// The window's close with a game running keeps that game for the next run
// and tells no listener of an end; in a run that keeps no history it ends
// the game for its listeners, marked as cut short. The honour board asks
// nothing either way.
void TestMainWindow::closingKeepsOrCutsTheGameShort_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a history kept") << false;
    QTest::newRow("a run that writes nothing") << true;
}

void TestMainWindow::closingKeepsOrCutsTheGameShort()
{
    QFETCH(bool, readOnly);
    // Declared ahead of the window, to which its address is given, so it outlives the window.
    struct Listener : GameEndListener {
        QList<GameResult> results;
        void gameEnded(const GameResult &result) override { results << result; }
    } listener;
    GameFolder folder;
    // Records the message boxes that come up; the check near the end expects none.
    BoxDriver boxes;
    {
        // The inner block destroys the window before the files are read, so the checks see what a
        // next run would find.
        MainWindow w(GameFolders{folder.path(), {}, readOnly});
        w.game().addGameEndListener(&listener);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startGame(w, 1, QStringLiteral("кронслов"));
        say(w, QStringLiteral("слон"));
        QVERIFY(w.game().state().gameOn);

        QVERIFY(w.close());
        // The game is off in both rows; what differs is whether listeners are told and whether the
        // history file holds it.
        QVERIFY(!w.game().state().gameOn);
        UiTest::drainPostedEvents();
    }
    // Two rows, two outcomes: one result when nothing may be written, none when the game is kept.
    QCOMPARE(listener.results.size(), readOnly ? 1 : 0);
    if (readOnly) {
        QCOMPARE(listener.results[0].ending, GameEnding::CutShortByClose);
        QCOMPARE(listener.results[0].mainWord, QStringLiteral("КРОНСЛОВ"));
        // value(0) gives a default word for an empty list, so a missing word shows up as a failed
        // comparison rather than an assertion.
        QCOMPARE(listener.results[0].words.value(0).text, QStringLiteral("слон"));
        QCOMPARE(listener.results[0].words.value(0).speaker, Speaker::Player);
        QVERIFY(!QFileInfo::exists(folder.file(HistoryStore::fileName())));
    } else {
        // A second store opened on the same folder, in place of the window's own, proves that the
        // game reached the disk.
        HistoryStore reader(folder.path(), {}, HistoryStore::Check::Trusted);
        const HistoryStore::KeptGame kept = reader.kept();
        QCOMPARE(kept.found, HistoryStore::KeptGame::Found::Kept);
        QCOMPARE(kept.game.mainWord, QStringLiteral("КРОНСЛОВ"));
        QCOMPARE(kept.game.words.value(0).text, QStringLiteral("слон"));
        QCOMPARE(kept.game.words.value(0).speaker, Speaker::Player);
        // The kept game is held apart from the list of games: it is not finished and must not
        // appear as one.
        QCOMPARE(reader.games().size(), 0);
    }
    QCOMPARE(boxes.seen.size(), 0);
    // A fresh GameFolder supplies the expected bytes, so the records must be exactly as they were
    // before the game.
    QCOMPARE(folder.bytes(QStringLiteral("records.dat")),
             GameFolder().bytes(QStringLiteral("records.dat")));
}

void TestMainWindow::missingDictionaryReportedOnce()
{
    GameFolder folder;
    // Removed before the window is built; loadResult is asked right after construction.
    folder.remove(QStringLiteral("words.dat"));
    BoxDriver boxes;
    MainWindow w(folder.path());
    QVERIFY(!w.loadResult().ok);
    QCOMPARE(boxes.seen.size(), 0); // not before the window appears
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The report comes through the event loop after the show, so it is waited for.
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QStringLiteral("message"));
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Кронслов"));
    QVERIFY(boxes.seen[0].text.contains(QStringLiteral("words.dat")));

    // A second showing must not repeat the report. Draining the events first gives a queued one
    // its chance to appear before the count.
    w.hide();
    w.show();
    UiTest::drainPostedEvents();
    QCOMPARE(boxes.seen.size(), 1);

    // The game goes on with an empty dictionary: a word can be added.
    startGame(w, 1, QStringLiteral("кронслов"));
    QVERIFY(w.game().state().gameOn);
    say(w, QStringLiteral("слон"));
    // cuesHeard has "слон" accepted at once; here the dictionary is empty, so the same word raises
    // the question.
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Не знаю такого слова. Записать?"));
    click(button(&w, QStringLiteral("Yes")));
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{QStringLiteral("слон")});
    // Adding the word, with the dictionary file gone at the start, brings up no further box.
    QCOMPARE(boxes.seen.size(), 1);
}

// Supplies the program's entry point. The class is declared in a .cpp file, so its moc output has
// to be included by hand after it.
KRONSLOV_UI_TEST_MAIN(TestMainWindow, 800, 600, 96)
#include "tst_mainwindow.moc"
