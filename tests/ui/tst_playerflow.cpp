#include "UiTest.h"

#include "BoxDriver.h"
#include "DataFile.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "HonourBoardWindow.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QSignalSpy>
#include <QTimer>

using namespace Drive;

namespace {

const QString kNoFit = QStringLiteral("Это слово не подходит");
const QString kSaid = QStringLiteral("Это слово уже было!");
const QString kQuestion = QStringLiteral("Не знаю такого слова. Записать?");

QStringList flowWords()
{
    return {QStringLiteral("тропа"), QStringLiteral("тигр"),   QStringLiteral("порт"),
            QStringLiteral("сорт"),  QStringLiteral("пар"),    QStringLiteral("актер"),
            QStringLiteral("еж"),    QStringLiteral("сигара"), QStringLiteral("торг"),
            QStringLiteral("тир"),   QStringLiteral("мир")};
}

QStringList flowMainWords()
{
    return {QStringLiteral("портсигар"), QStringLiteral("актерство"), QStringLiteral("пережиток"),
            QStringLiteral("парикмахер")};
}

// A window on the screen, in a folder of its own.
struct Board {
    GameFolder folder{flowWords(), flowMainWords(), GameFolder::boardOf(-100)};
    MainWindow w{folder.path()};
    Board()
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the main window did not appear");
    }
    QLineEdit *myword() { return edit(&w, QStringLiteral("myword")); }
    QString status() { return label(&w, QStringLiteral("Status"))->text(); }
    QStringList list1() { return entries(list(&w, QStringLiteral("List1"))); }
    QStringList list2() { return entries(list(&w, QStringLiteral("List2"))); }
};

// Keys typed as a player types them: to whatever holds the keyboard.
void typeToFocus(const QString &text)
{
    type(QApplication::focusWidget(), text);
}

void enterToFocus()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

// The player's flow through the real windows: where the keyboard goes, how a
// typed word is taken, and the game played out in one click.
class TestPlayerFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void keyboardStaysInTheWordBox();
    void refusedWordIsSelected();
    void oneWordInAnyCase();
    void yoFitsAMainWordWithYe_data();
    void yoFitsAMainWordWithYe();
    void finishEqualsThePasses();
    void finishRefusedOutsideAGame();
    void finishByKeyFromTheWordBox();
};

void TestPlayerFlow::keyboardStaysInTheWordBox()
{
    Board b;
    // Shown, the window gives the keyboard to the player's list.
    QTRY_COMPARE(QApplication::focusWidget(), find<QWidget>(&b.w, QStringLiteral("List1")));

    startGame(b.w, 1, QStringLiteral("портсигар"));
    QVERIFY(b.w.game().state().gameOn);
    QTRY_COMPARE(QApplication::focusWidget(), b.myword());

    // A word not in the dictionary, dropped with No: the next word typed goes
    // to the box, and Enter says it.
    typeToFocus(QStringLiteral("тиграп"));
    enterToFocus();
    QCOMPARE(b.status(), kQuestion);
    click(button(&b.w, QStringLiteral("No")));
    QCOMPARE(QApplication::focusWidget(), b.myword());
    typeToFocus(QStringLiteral("тропа"));
    enterToFocus();
    QCOMPARE(b.list1(), QStringList{QStringLiteral("тропа")});
    QCOMPARE(b.list2().size(), 1);

    // Recorded with Yes: the same.
    typeToFocus(QStringLiteral("тиграп"));
    enterToFocus();
    QCOMPARE(b.status(), kQuestion);
    click(button(&b.w, QStringLiteral("Yes")));
    QCOMPARE(b.list1(), (QStringList{QStringLiteral("тропа"), QStringLiteral("тиграп")}));
    QCOMPARE(QApplication::focusWidget(), b.myword());
    typeToFocus(QStringLiteral("пар"));
    enterToFocus();
    QCOMPARE(b.list1().last(), QStringLiteral("пар"));

    // A word said with the button: the keyboard goes back to the box.
    typeToFocus(QStringLiteral("тир"));
    click(button(&b.w, QStringLiteral("Say")));
    QCOMPARE(b.list1().last(), QStringLiteral("тир"));
    QCOMPARE(QApplication::focusWidget(), b.myword());
}

void TestPlayerFlow::refusedWordIsSelected()
{
    Board b;
    startGame(b.w, 1, QStringLiteral("портсигар"));
    QTRY_COMPARE(QApplication::focusWidget(), b.myword());

    // Refused by Enter and by the button, as not fitting and as said before:
    // the word stays, selected, and the next word typed replaces it.
    typeToFocus(QStringLiteral("кролик"));
    enterToFocus();
    QCOMPARE(b.status(), kNoFit);
    QCOMPARE(b.myword()->text(), QStringLiteral("кролик"));
    QCOMPARE(b.myword()->selectedText(), QStringLiteral("кролик"));
    typeToFocus(QStringLiteral("порт"));
    QCOMPARE(b.myword()->text(), QStringLiteral("порт"));
    click(button(&b.w, QStringLiteral("Say")));
    QCOMPARE(b.list1(), QStringList{QStringLiteral("порт")});

    typeToFocus(QStringLiteral("порт"));
    click(button(&b.w, QStringLiteral("Say")));
    QCOMPARE(b.status(), kSaid);
    QCOMPARE(QApplication::focusWidget(), b.myword());
    QCOMPARE(b.myword()->selectedText(), QStringLiteral("порт"));
    typeToFocus(QStringLiteral("сорт"));
    enterToFocus();
    QCOMPARE(b.list1(), (QStringList{QStringLiteral("порт"), QStringLiteral("сорт")}));
}

void TestPlayerFlow::oneWordInAnyCase()
{
    BoxDriver boxes;
    Board b;
    startGame(b.w, 1, QStringLiteral("парикмахер"));
    const QByteArray before = b.folder.bytes(QStringLiteral("words.dat"));

    // In capitals, not in the dictionary: recorded with Yes in lower case.
    typeToFocus(QStringLiteral("ПАРК"));
    enterToFocus();
    QCOMPARE(b.status(), kQuestion);
    click(button(&b.w, QStringLiteral("Yes")));
    QCOMPARE(b.list1(), QStringList{QStringLiteral("парк")});
    QCOMPARE(b.w.game().state().playerScore, 4);
    QCOMPARE(b.folder.bytes(QStringLiteral("words.dat")),
             before + DataFile::encode(QStringLiteral("парк\r\n")));

    // Every other way of typing it is the word said before.
    for (const QString &typed : {QStringLiteral(" парк "), QStringLiteral("Парк"),
                                 QStringLiteral("парк"), QStringLiteral("ПАРК")}) {
        typeToFocus(typed);
        enterToFocus();
        QCOMPARE(b.status(), kSaid);
        QVERIFY(!button(&b.w, QStringLiteral("Yes"))->isVisible());
    }
    QCOMPARE(b.list1(), QStringList{QStringLiteral("парк")});
    QCOMPARE(b.w.game().state().playerScore, 4);
    QCOMPARE(b.folder.bytes(QStringLiteral("words.dat")),
             before + DataFile::encode(QStringLiteral("парк\r\n")));
    QCOMPARE(boxes.seen.size(), 0);

    // The next game knows it, and takes it in capitals from the dictionary.
    startGame(b.w, 1, QStringLiteral("ПАРИКМАХЕР "));
    QCOMPARE(label(&b.w, QStringLiteral("MainWord"))->text(), QStringLiteral("ПАРИКМАХЕР"));
    typeToFocus(QStringLiteral("ПАРК"));
    enterToFocus();
    QCOMPARE(b.list1(), QStringList{QStringLiteral("парк")});
    QCOMPARE(boxes.seen.size(), 0);
    QCOMPARE(
        b.folder.bytes(QStringLiteral("mwords.dat")),
        DataFile::encode(QStringLiteral("портсигар\r\nактерство\r\nпережиток\r\nпарикмахер\r\n")));
}

void TestPlayerFlow::yoFitsAMainWordWithYe_data()
{
    QTest::addColumn<QString>("mainWord"); // typed in the dialog
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listed");
    QTest::newRow("актёр in АКТЕРСТВО") << "актерство"
                                        << "актёр"
                                        << "актер";
    QTest::newRow("ёж in ПЕРЕЖИТОК") << "пережиток"
                                     << "ёж"
                                     << "еж";
    QTest::newRow("ЁЖ in capitals") << "ПЕРЕЖИТОК"
                                    << "ЁЖ"
                                    << "еж";
    QTest::newRow("main word typed with ё") << "актёрство"
                                            << "актер"
                                            << "актер";
}

void TestPlayerFlow::yoFitsAMainWordWithYe()
{
    QFETCH(QString, mainWord);
    QFETCH(QString, typed);
    QFETCH(QString, listed);
    BoxDriver boxes;
    Board b;
    startGame(b.w, 1, mainWord);
    // Known in the list of main words, with е: no question.
    QCOMPARE(boxes.seen.size(), 0);
    QVERIFY(b.w.game().state().gameOn);
    typeToFocus(typed);
    enterToFocus();
    QCOMPARE(b.list1(), QStringList{listed});
    QCOMPARE(b.status(), QStringLiteral("Ваш ход..."));
}

// The same game twice: ended by clicking Pass until the computer has nothing
// left, and by one click of "Закончить игру" with the countdown running.
void TestPlayerFlow::finishEqualsThePasses()
{
    BoxDriver boxes;
    boxes.answer(BoxDriver::Answer::Text, QStringLiteral("Игрок"));
    boxes.answer(BoxDriver::Answer::Text, QStringLiteral("Игрок"));
    Board passed;
    Board finished;
    QSignalSpy passedCues(&passed.w, &MainWindow::cuePlayed);
    QSignalSpy finishedCues(&finished.w, &MainWindow::cuePlayed);
    const auto sayTropa = [](Board &b) {
        b.w.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), b.myword());
        typeToFocus(QStringLiteral("тропа"));
        enterToFocus();
        QCOMPARE(b.list1(), QStringList{QStringLiteral("тропа")});
    };
    startGame(passed.w, 1, QStringLiteral("портсигар"));
    sayTropa(passed);
    passedCues.clear();
    int passes = 0;
    while (passed.w.game().state().gameOn && passes < 200) {
        click(button(&passed.w, QStringLiteral("Pass")));
        ++passes;
    }
    QVERIFY(passes >= 3);

    // The countdown's game is played only now: the passes above may take
    // longer than its limit on a busy machine, and a lapse would be a cue.
    startGame(finished.w, 1, QStringLiteral("портсигар"), QStringLiteral("30"));
    sayTropa(finished);
    finishedCues.clear();
    QVERIFY(find<QTimer>(&finished.w, QStringLiteral("Blitz"))->isActive());
    QVERIFY(label(&finished.w, QStringLiteral("BTime"))->isVisible());
    click(button(&finished.w, QStringLiteral("Finish")));
    QVERIFY(!finished.w.game().state().gameOn);

    QCOMPARE(finished.list1(), passed.list1());
    QCOMPARE(finished.list2(), passed.list2());
    // The answer to тропа, then one word for each pass but the last.
    QCOMPARE(finished.list2().size(), passes);
    for (const char *name : {"Score1", "Score2", "MainWord", "Status"})
        QCOMPARE(label(&finished.w, QLatin1String(name))->text(),
                 label(&passed.w, QLatin1String(name))->text());
    QCOMPARE(label(&finished.w, QStringLiteral("MainWord"))->text(),
             QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
    // One cue, the result's, and no other on the way.
    QCOMPARE(finishedCues.count(), 1);
    QCOMPARE(passedCues.count(), 1);
    QCOMPARE(finishedCues.at(0).at(0).toInt(), passedCues.at(0).at(0).toInt());
    // The countdown stopped with the game.
    QVERIFY(!find<QTimer>(&finished.w, QStringLiteral("Blitz"))->isActive());
    QVERIFY(!label(&finished.w, QStringLiteral("BTime"))->isVisible());
    // The same record step: the name asked once in each, the same board.
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[0].kind, QStringLiteral("input"));
    QCOMPARE(boxes.seen[1].kind, QStringLiteral("input"));
    QCOMPARE(finished.folder.bytes(QStringLiteral("records.dat")),
             passed.folder.bytes(QStringLiteral("records.dat")));
    QVERIFY(finished.folder.bytes(QStringLiteral("records.dat")) !=
            GameFolder().bytes(QStringLiteral("records.dat")));
    QVERIFY(finished.w.honourBoardWindow() && finished.w.honourBoardWindow()->isVisible());

    // Afterwards the countdown stays still.
    UiTest::drainPostedEvents();
    QVERIFY(!find<QTimer>(&finished.w, QStringLiteral("Blitz"))->isActive());
    QCOMPARE(finishedCues.count(), 1);
}

void TestPlayerFlow::finishRefusedOutsideAGame()
{
    BoxDriver boxes;
    Board b;
    QSignalSpy cues(&b.w, &MainWindow::cuePlayed);
    const QString status = b.status();
    click(button(&b.w, QStringLiteral("Finish")));
    QCOMPARE(cues.count(), 1);
    QCOMPARE(cues.at(0).at(0).toInt(), int(Cue::Illegal));
    QCOMPARE(b.status(), status);
    QCOMPARE(boxes.seen.size(), 0);

    // Nor while the new-game dialog is open, which has ended the game.
    startGame(b.w, 1, QStringLiteral("портсигар"));
    click(button(&b.w, QStringLiteral("NewGame")));
    QVERIFY(b.w.newGameDialog());
    cues.clear();
    click(button(&b.w, QStringLiteral("Finish")));
    QCOMPARE(cues.count(), 1);
    QCOMPARE(cues.at(0).at(0).toInt(), int(Cue::Illegal));
    QVERIFY(b.list2().isEmpty());
    QCOMPARE(boxes.seen.size(), 0);
}

void TestPlayerFlow::finishByKeyFromTheWordBox()
{
    BoxDriver boxes;
    Board b;
    startGame(b.w, 1, QStringLiteral("портсигар"));
    QTRY_COMPARE(QApplication::focusWidget(), b.myword());
    typeToFocus(QStringLiteral("тро"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!b.w.game().state().gameOn);
    QCOMPARE(label(&b.w, QStringLiteral("Status"))->text(), QStringLiteral("ИГРА ОКОНЧЕНА!"));
    QVERIFY(!b.list2().isEmpty());
    // The box kept its text: the key was not taken as an edit.
    QCOMPARE(b.myword()->text(), QStringLiteral("тро"));
}

KRONSLOV_UI_TEST_MAIN(TestPlayerFlow, 800, 600, 96)
#include "tst_playerflow.moc"
