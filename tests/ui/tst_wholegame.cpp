#include "UiTest.h"

#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "GamePlanting.h"
#include "HonourBoardWindow.h"
#include "JobLatch.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QRadioButton>
#include <QSignalSpy>

#include <QScopeGuard>

#include <thread>

using namespace Drive;

// Whole games from NewGame to the honour board at each level, and the board
// window on its own: its rows, its level options, its grid.
class TestWholeGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void wholeGame_data();
    void wholeGame();
    void resultThatDoesNotQualifyOpensNoBoard();
    void finishInTheBackgroundLeavesTheWindowFree();
    void boardLevelOptions();
    void boardRowsAndGrid();

private:
    static QStringList column(const HonourBoardWindow *board, const char *name)
    {
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << label(board, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i))->text();
        return texts;
    }
};

void TestWholeGame::wholeGame_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("weak");
    QTest::newRow("easy") << 1 << false;
    QTest::newRow("medium") << 2 << false;
    QTest::newRow("hard") << 3 << false;
    QTest::newRow("easy, weak computer") << 1 << true;
}

void TestWholeGame::wholeGame()
{
    QFETCH(int, level);
    QFETCH(bool, weak);
    GameFolder folder;
    BoxDriver boxes;
    boxes.answer(BoxDriver::Answer::Text, QStringLiteral("Игрок"));
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy cues(&w, &MainWindow::cuePlayed);

    click(button(&w, QStringLiteral("NewGame")));
    QPointer<NewGameDialog> dialog = w.newGameDialog();
    QVERIFY(dialog);
    click(button(dialog, QStringLiteral("Diff%1").arg(level)));
    if (weak)
        click(button(dialog, QStringLiteral("comp1")));
    if (level == 1)
        type(edit(dialog, QStringLiteral("InputWord")), QStringLiteral("кронслов"));
    click(button(dialog, QStringLiteral("OK")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (level == 3) // the scores are made in the background
        QTRY_VERIFY(!dialog);
    QVERIFY(!dialog);
    QVERIFY(w.game().state().gameOn);
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("КРОНСЛОВ"));
    QCOMPARE(cues.first().at(0).toInt(), int(Cue::NewGame));

    QListWidget *list1 = list(&w, QStringLiteral("List1"));
    QListWidget *list2 = list(&w, QStringLiteral("List2"));
    if (level == 3) // the computer opens half a second later
        QTRY_COMPARE_WITH_TIMEOUT(list2->count(), 1, 5000);
    else
        QCOMPARE(list2->count(), 0);

    say(w, QStringLiteral("сон"));
    QCOMPARE(entries(list1), QStringList{QStringLiteral("сон")});
    QVERIFY(list2->count() >= 1);

    // Pass until the computer has nothing left to say.
    for (int i = 0; i < 20 && w.game().state().gameOn; ++i)
        click(button(&w, QStringLiteral("Pass")));
    QVERIFY(!w.game().state().gameOn);
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("ИГРА ОКОНЧЕНА!"));
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
    QVERIFY(!find<QTimer>(&w, QStringLiteral("Blitz"))->isActive());
    const int margin = w.game().state().playerScore - w.game().state().computerScore;
    QVERIFY(margin < 0);
    // The lost game's cue, just before the name box.
    QCOMPARE(cues.last().at(0).toInt(), int(Cue::Lose));

    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QStringLiteral("input"));
    QCOMPARE(boxes.seen[0].title, QStringLiteral("Введение имени"));
    QCOMPARE(boxes.seen[0].text, QStringLiteral("УРА! Ваш результат достоен занесения в таблицу "
                                                "рекордов! Введите ваше имя: "));

    // The board opens at the easy level; the game's level shows the entry.
    HonourBoardWindow *board = w.honourBoardWindow();
    QVERIFY(board);
    QVERIFY(board->isVisible());
    QCOMPARE(board->windowTitle(), QStringLiteral("Доска почета"));
    QVERIFY(button(board, QStringLiteral("diff(0)"))->isChecked());
    click(button(board, QStringLiteral("diff(%1)").arg(level - 1)));
    QVERIFY(button(board, QStringLiteral("diff(%1)").arg(level - 1))->isChecked());
    QCOMPARE(column(board, "draw1").first(), QString::number(margin));
    QCOMPARE(column(board, "draw2").first(), QStringLiteral("КРОНСЛОВ"));
    QCOMPARE(column(board, "draw3").first(), QStringLiteral("Игрок"));
    QCOMPARE(column(board, "draw2").count(QStringLiteral("КРОНСЛОВ")), 1);
}

// "Закончить игру" on a dictionary walked in the background (from any size
// here): the window says so and serves its events while the walk is held,
// and the end, the name box and the board come when it is let go.
void TestWholeGame::finishInTheBackgroundLeavesTheWindowFree()
{
    GameFolder folder;
    BoxDriver boxes;
    boxes.answer(BoxDriver::Answer::Text, QStringLiteral("Игрок"));
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    QVERIFY(w.game().state().gameOn);
    say(w, QStringLiteral("сон"));

    GamePlanting::finishInBackgroundFrom(w.game(), 0);
    JobLatch::hold(JobLatch::Work::Finish);
    const auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::Finish); });
    click(button(&w, QStringLiteral("Finish"))); // a walk on this thread would never return
    QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::Finish), 1);
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("Заканчиваю игру..."));
    QVERIFY(w.game().state().gameOn);
    bool served = false;
    QTimer::singleShot(0, &w, [&] { served = true; });
    QTRY_VERIFY(served);
    QVERIFY(boxes.seen.isEmpty());

    JobLatch::release(JobLatch::Work::Finish);
    QTRY_VERIFY(!w.game().state().gameOn);
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("ИГРА ОКОНЧЕНА!"));
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
    QListWidget *list2 = list(&w, QStringLiteral("List2"));
    QCOMPARE(entries(list2), w.game().state().usedWords.words().mid(1));
    // The last word picked out; the list's current entry moves only with the
    // keyboard, so that no focus event takes the reader off the word box.
    QCOMPARE(list2->selectedItems().size(), 1);
    QCOMPARE(list2->row(list2->selectedItems().constFirst()), list2->count() - 1);
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].kind, QStringLiteral("input"));
    QTRY_VERIFY(w.honourBoardWindow());

    // "Новая игра" during the walk waits for it: the game ends as finished,
    // not cut short, and its name box comes; the dialog opens.
    w.honourBoardWindow()->close();
    boxes.answer(BoxDriver::Answer::Text, QStringLiteral("Игрок"));
    startGame(w, 1, QStringLiteral("кронслов"));
    QVERIFY(w.game().state().gameOn);
    JobLatch::hold(JobLatch::Work::Finish);
    click(button(&w, QStringLiteral("Finish")));
    QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::Finish), 1);
    std::thread releaser([] { JobLatch::release(JobLatch::Work::Finish); });
    click(button(&w, QStringLiteral("NewGame")));
    releaser.join();
    QVERIFY(!w.game().isFinishing());
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
    QTRY_COMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[1].kind, QStringLiteral("input"));
    QVERIFY(w.newGameDialog());
}

void TestWholeGame::resultThatDoesNotQualifyOpensNoBoard()
{
    GameFolder folder(GameFolder::defaultWords(), GameFolder::defaultMainWords(),
                      GameFolder::boardOf(0));
    BoxDriver boxes;
    MainWindow w(folder.path());
    startGame(w, 2);
    for (int i = 0; i < 20 && w.game().state().gameOn; ++i)
        click(button(&w, QStringLiteral("Pass")));
    QVERIFY(!w.game().state().gameOn);
    QCOMPARE(boxes.seen.size(), 0);
    QVERIFY(!w.honourBoardWindow());

    // Pass after the end: refused with the cue alone.
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    click(button(&w, QStringLiteral("Pass")));
    QCOMPARE(cues.count(), 1);
    QCOMPARE(cues.at(0).at(0).toInt(), int(Cue::Illegal));
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
}

void TestWholeGame::boardLevelOptions()
{
    // Level 2 holds the margins 3, 10, -2, 10, 0, 5, 5, 1, 7, 2 in file order;
    // level 3 only three entries.
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("1,%1,ЛЕГКО%1,имя%1").arg(i);
    const int margins[10] = {3, 10, -2, 10, 0, 5, 5, 1, 7, 2};
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("2,%1,СЛОВО%2,игрок%2").arg(margins[i]).arg(i);
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("3,%1,ТРУДНО%1,мастер%1").arg(20 + i);
    GameFolder folder(GameFolder::defaultWords(), GameFolder::defaultMainWords(), lines);
    MainWindow w(folder.path());
    click(button(&w, QStringLiteral("Record")));
    HonourBoardWindow *board = w.honourBoardWindow();
    QVERIFY(board);

    QVERIFY(button(board, QStringLiteral("diff(0)"))->isChecked());
    QCOMPARE(column(board, "draw1"),
             (QStringList{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    QCOMPARE(column(board, "draw2").first(), QStringLiteral("ЛЕГКО9"));

    click(button(board, QStringLiteral("diff(1)")));
    QCOMPARE(column(board, "draw1"),
             (QStringList{"10", "10", "7", "5", "5", "3", "2", "1", "0", "-2"}));
    // Equal margins in file order, each row keeping its word and name.
    QCOMPARE(column(board, "draw2").mid(0, 5),
             (QStringList{"СЛОВО1", "СЛОВО3", "СЛОВО8", "СЛОВО5", "СЛОВО6"}));
    QCOMPARE(column(board, "draw3").last(), QStringLiteral("игрок2"));
    const QStringList medium = column(board, "draw2");

    // Three entries: the rows below keep what the level before showed, and
    // are sorted with them.
    click(button(board, QStringLiteral("diff(2)")));
    QCOMPARE(column(board, "draw1").mid(0, 3), (QStringList{"22", "21", "20"}));
    QCOMPARE(column(board, "draw2").mid(0, 3), (QStringList{"ТРУДНО22", "ТРУДНО21", "ТРУДНО20"}));

    // Back to the medium level: the same rows, from the table, not the file.
    QFile::remove(folder.file(QStringLiteral("records.dat")));
    click(button(board, QStringLiteral("diff(1)")));
    QCOMPARE(column(board, "draw2"), medium);

    // Closed, the board is destroyed; opened again, it reads the file anew.
    QPointer<HonourBoardWindow> old = board;
    board->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    click(button(&w, QStringLiteral("Record")));
    QVERIFY(w.honourBoardWindow());
    QVERIFY(button(w.honourBoardWindow(), QStringLiteral("diff(0)"))->isChecked());
}

void TestWholeGame::boardRowsAndGrid()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    click(button(&w, QStringLiteral("Record")));
    HonourBoardWindow *board = w.honourBoardWindow();
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QCOMPARE(board->objectName(), QStringLiteral("RecordForm"));

    const auto text = [board](const QString &name) { return label(board, name)->text(); };
    QCOMPARE(text(QStringLiteral("Label5")), QStringLiteral("№"));
    QCOMPARE(text(QStringLiteral("Label4")), QStringLiteral("Отрыв в очках:"));
    QCOMPARE(text(QStringLiteral("Label1")), QStringLiteral("Слово:"));
    QCOMPARE(text(QStringLiteral("Label2")), QStringLiteral("Имя:"));
    for (int n = 1; n <= 10; ++n) {
        QLabel *number = label(board, QStringLiteral("Label%1").arg(5 + n));
        QCOMPARE(number->text(), QString::number(n));
        QVERIFY(number->font().bold());
        // Row n's number stands beside row n - 1's labels.
        QCOMPARE(number->y(), label(board, QStringLiteral("draw1(%1)").arg(n - 1))->y());
    }
    QCOMPARE(button(board, QStringLiteral("diff(0)"))->text(), QStringLiteral("Легкий уровень"));
    QCOMPARE(button(board, QStringLiteral("diff(1)"))->text(), QStringLiteral("Средний уровень"));
    QCOMPARE(button(board, QStringLiteral("diff(2)"))->text(), QStringLiteral("Сложный уровень"));
    for (int i = 0; i < 10; ++i)
        QVERIFY(label(board, QStringLiteral("draw2(%1)").arg(i))->alignment() & Qt::AlignHCenter);

    // The grid: dark lines at their places (x 120 at 15 twips a pixel
    // is pixel 8; the first row line y 1560 is pixel 104).
    const QImage image = board->grab().toImage();
    const QColor line = image.pixelColor(8, 50);
    const QColor background = image.pixelColor(20, 50);
    QVERIFY(line.lightness() < background.lightness());
    QVERIFY(image.pixelColor(200, 104).lightness() < image.pixelColor(200, 110).lightness());
}

KRONSLOV_UI_TEST_MAIN(TestWholeGame, 800, 600, 96)
#include "tst_wholegame.moc"
