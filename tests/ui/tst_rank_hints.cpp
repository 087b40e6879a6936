#include "UiTest.h"

#include "Announcer.h"
#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "GameRank.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "ReviewWindow.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace Drive;

namespace {

// A board that any result enters: a game that may reach it asks for a name.
struct ShownBoard {
    GameFolder folder;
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

// The rank after a game and "Подсказка" during one, in the main window, its
// review and the history, as a player meets them.
class TestRankHints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }
    void rankAfterAGame();
    void hintInAGame();
};

void TestRankHints::rankAfterAGame()
{
    BoxDriver boxes; // the record's name box is cancelled
    ShownBoard b;
    startGame(b.w, 1, QStringLiteral("кронслов"));
    const QLabel *rank = label(&b.w, QStringLiteral("Rank"));
    QVERIFY(!rank->isVisible());
    say(b.w, QStringLiteral("слон"));
    QSignalSpy announced(b.w.announcer(), &Announcer::announced);
    click(button(&b.w, QStringLiteral("Finish")));
    QTRY_VERIFY(!announced.isEmpty());

    // Beside the result, whose texts stay as they are.
    const GameReview review = b.w.game().review();
    const QString expected = GameRank::text(GameRank::indexOf(review));
    QVERIFY(rank->isVisible());
    QCOMPARE(rank->text(), expected);
    QCOMPARE(label(&b.w, QStringLiteral("Status"))->text(), QStringLiteral("ИГРА ОКОНЧЕНА!"));
    QCOMPARE(label(&b.w, QStringLiteral("MainWord"))->text(), QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
    const QString spoken = announced.last().at(0).toString();
    QVERIFY2(spoken.contains(expected), qPrintable(spoken));
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().kind, QStringLiteral("input"));

    // The review says it with the points.
    click(button(&b.w, QStringLiteral("Review")));
    ReviewWindow *reviewWindow = b.w.reviewWindow();
    QVERIFY(reviewWindow);
    const QLabel *line = label(reviewWindow, QStringLiteral("Rank"));
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), GameRank::summary(review));
    QVERIFY(!line->text().contains(QStringLiteral("подсказ")));

    // The history keeps it.
    b.w.historyListener().waitForWrites();
    const QList<StoredGame> games = b.w.history().games();
    QCOMPARE(games.size(), 1);
    QCOMPARE(games.first().game.rank, GameRank::indexOf(review));
    QCOMPARE(games.first().game.possiblePoints, GameRank::possiblePoints(review));
    QCOMPARE(games.first().game.hints, 0);

    // The next game's board shows none.
    startGame(b.w, 1, QStringLiteral("кронслов"));
    QVERIFY(!rank->isVisible());
}

void TestRankHints::hintInAGame()
{
    BoxDriver boxes;
    ShownBoard b;
    auto *hint = qobject_cast<QPushButton *>(button(&b.w, QStringLiteral("Hint")));
    QVERIFY(hint);
    QCOMPARE(hint->text(), QStringLiteral("Подсказка"));
    QCOMPARE(hint->toolTip(), QStringLiteral("Подсказка (F9)"));
    QVERIFY(!hint->accessibleDescription().isEmpty());
    QVERIFY(!hint->isEnabled()); // no game yet
    const QLabel *status = label(&b.w, QStringLiteral("Status"));
    const QString before = status->text();
    QTest::keyClick(&b.w, Qt::Key_F9);
    QCOMPARE(status->text(), before);

    startGame(b.w, 1, QStringLiteral("кронслов"));
    QVERIFY(hint->isEnabled());
    QSignalSpy announced(b.w.announcer(), &Announcer::announced);
    click(hint);
    // Two words of five letters and two of four: the longer, and of them
    // the first in the file, "слово".
    QCOMPARE(status->text(), QStringLiteral("Подсказка: 5 букв, на «С»"));
    QTRY_COMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().kind, QStringLiteral("message"));
    QCOMPARE(boxes.seen.first().text,
             QStringLiteral("С подсказкой эта игра не попадёт в таблицу рекордов."));
    QTRY_VERIFY(!announced.isEmpty());
    QVERIFY2(announced.last().at(0).toString().contains(status->text()),
             qPrintable(announced.last().at(0).toString()));
    QTRY_COMPARE(b.w.focusWidget(), edit(&b.w, QStringLiteral("myword")));

    // Again, by its key: one more letter, no second box.
    b.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b.w));
    QTest::keyClick(edit(&b.w, QStringLiteral("myword")), Qt::Key_F9);
    QCOMPARE(status->text(), QStringLiteral("Подсказка: 5 букв, на «СЛ»"));
    QCOMPARE(b.w.game().hintsTaken(), 2);

    // Played out: no more hints, and no name asked for the board.
    click(button(&b.w, QStringLiteral("Finish")));
    QVERIFY(!hint->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(boxes.seen.size(), 1);
    click(button(&b.w, QStringLiteral("Review")));
    QVERIFY(b.w.reviewWindow());
    QVERIFY2(label(b.w.reviewWindow(), QStringLiteral("Rank"))
                 ->text()
                 .endsWith(QStringLiteral(", подсказок: 2")),
             qPrintable(label(b.w.reviewWindow(), QStringLiteral("Rank"))->text()));
    b.w.historyListener().waitForWrites();
    QCOMPARE(b.w.history().games().first().game.hints, 2);
}

KRONSLOV_UI_TEST_MAIN(TestRankHints, 1024, 768, 96)
#include "tst_rank_hints.moc"
