// The game kept between runs through the main window: a window closed
// mid-game leaves it kept, not counted; the next window offers "Продолжить
// игру", which puts the same lists, scores and time left back on the board;
// another game started instead counts the kept one once, as cut short; a
// kept game that cannot be taken up is told of and never offered.
#include "UiTest.h"

#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QAccessible>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Drive;

namespace {

// What the board shows of a game.
struct Board {
    QStringList player, computer;
    QString playerScore, computerScore, seconds, mainWord;
    bool operator==(const Board &) const = default;
};
Board boardOf(const MainWindow &w)
{
    return {entries(list(&w, QStringLiteral("List1"))),
            entries(list(&w, QStringLiteral("List2"))),
            label(&w, QStringLiteral("Score1"))->text(),
            label(&w, QStringLiteral("Score2"))->text(),
            label(&w, QStringLiteral("BTime"))->isVisible()
                ? label(&w, QStringLiteral("BTime"))->text()
                : QString(),
            label(&w, QStringLiteral("MainWord"))->text()};
}

HistoryStore::KeptGame keptIn(const QString &folder)
{
    HistoryStore reader(folder, {}, HistoryStore::Check::Trusted);
    return reader.kept();
}

QList<StoredGame> gamesIn(const QString &folder)
{
    HistoryStore reader(folder, {}, HistoryStore::Check::Trusted);
    return reader.games();
}

QPushButton *resumeButton(const MainWindow &w)
{
    return qobject_cast<QPushButton *>(button(&w, QStringLiteral("Resume")));
}

// The writer has answered what it found kept, and the window heard it.
void waitForTheOffer(MainWindow &w)
{
    w.historyListener().waitForWrites();
    UiTest::drainPostedEvents();
}

} // namespace

class TestKeptGameWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    // Closed mid-game, restarted, taken up by the button or its key: the
    // same board, and one game in the history once it is played out.
    void restartContinuesTheGame_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("no limit, the button") << "0" << false;
        QTest::newRow("20 seconds a move, F12") << "20" << true;
    }
    void restartContinuesTheGame()
    {
        QFETCH(QString, seconds);
        QFETCH(bool, byKey);
        GameFolder folder;
        BoxDriver boxes; // the honour board's name, asked at the end
        Board before;
        {
            MainWindow w(folder.path());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            waitForTheOffer(w);
            QVERIFY(!resumeButton(w)->isVisible());
            startGame(w, 1, QStringLiteral("кронслов"), seconds);
            say(w, QStringLiteral("слон"));
            say(w, QStringLiteral("нос"));
            QVERIFY(w.game().state().gameOn);
            before = boardOf(w);
            QVERIFY(w.close());
            // Kept, not counted: no listener heard of an end.
            QVERIFY(!w.game().state().gameOn);
        }
        const HistoryStore::KeptGame kept = keptIn(folder.path());
        QCOMPARE(kept.found, HistoryStore::KeptGame::Found::Kept);
        QCOMPARE(gamesIn(folder.path()).size(), 0);
        QCOMPARE(kept.game.words.size(), before.player.size() + before.computer.size());

        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QPushButton *resume = resumeButton(w);
        QTRY_VERIFY(resume->isVisible());
        QCOMPARE(resume->text(), QStringLiteral("Продолжить игру"));
        QCOMPARE(resume->toolTip(), QStringLiteral("Продолжить игру (F12)"));
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(resume);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Продолжить игру"));
        QVERIFY(!reader->text(QAccessible::Description).isEmpty());
        if (byKey)
            QTest::keyClick(&w, Qt::Key_F12);
        else
            click(resume);
        QVERIFY(!resume->isVisible());
        QVERIFY(w.game().state().gameOn);
        QVERIFY(*w.game().snapshot() == kept.game);
        QCOMPARE(w.game().state().timeLeft, kept.game.timeLeft);
        Board after = boardOf(w);
        QCOMPARE(after.player, before.player);
        QCOMPARE(after.computer, before.computer);
        QCOMPARE(after.playerScore, before.playerScore);
        QCOMPARE(after.computerScore, before.computerScore);
        QCOMPARE(after.mainWord, before.mainWord);
        QCOMPARE(after.seconds, before.seconds);
        QCOMPARE(w.focusWidget(), edit(&w, QStringLiteral("myword")));
        // Played on and out: one game, with the kept words first.
        say(w, QStringLiteral("слон"));
        QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
                 QStringLiteral("Это слово уже было!"));
        click(button(&w, QStringLiteral("Finish")));
        QVERIFY(!w.game().state().gameOn);
        w.historyListener().waitForWrites();
        const QList<StoredGame> games = gamesIn(folder.path());
        QCOMPARE(games.size(), 1);
        QVERIFY(!games[0].game.cutShort());
        QCOMPARE(games[0].game.startedAt, kept.game.startedAt);
        QCOMPARE(keptIn(folder.path()).found, HistoryStore::KeptGame::Found::None);
        // Pressed again, nothing is offered.
        QTest::keyClick(&w, Qt::Key_F12);
        QVERIFY(!w.game().state().gameOn);
    }

    // Another game started instead ends the kept one as cut short by the
    // close, once; the next run offers the game closed last.
    void anotherGameGivesTheKeptOneUp()
    {
        GameFolder folder;
        {
            MainWindow w(folder.path());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            startGame(w, 1, QStringLiteral("кронслов"));
            say(w, QStringLiteral("клон"));
            QVERIFY(w.close());
        }
        {
            MainWindow w(folder.path());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTRY_VERIFY(resumeButton(w)->isVisible());
            startGame(w, 1, QStringLiteral("кронслов"));
            QVERIFY(!resumeButton(w)->isVisible());
            say(w, QStringLiteral("сон"));
            w.historyListener().waitForWrites();
            const QList<StoredGame> games = gamesIn(folder.path());
            QCOMPARE(games.size(), 1);
            QCOMPARE(games[0].game.ending, GameEnding::CutShortByClose);
            HistoryStore reader(folder.path(), {}, HistoryStore::Check::Trusted);
            QCOMPARE(reader.words(games[0].id).value(0).text, QStringLiteral("клон"));
            reader.close();
            QVERIFY(w.close());
        }
        const HistoryStore::KeptGame kept = keptIn(folder.path());
        QCOMPARE(kept.found, HistoryStore::KeptGame::Found::Kept);
        QCOMPARE(kept.game.words.value(0).text, QStringLiteral("сон"));
        QCOMPARE(gamesIn(folder.path()).size(), 1);
    }

    // A kept game the program cannot read is told of once, taken out, and
    // never offered.
    void damagedKeptGameTold()
    {
        GameFolder folder;
        {
            MainWindow w(folder.path());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            startGame(w, 1, QStringLiteral("кронслов"));
            say(w, QStringLiteral("клон"));
            QVERIFY(w.close());
        }
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            db.setDatabaseName(folder.file(HistoryStore::fileName()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("UPDATE running_game SET snapshot = '{\"version\":9}'")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("damage"));

        BoxDriver boxes;
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("Прерванную игру продолжить нельзя")),
                 qPrintable(boxes.seen[0].text));
        QVERIFY(!resumeButton(w)->isVisible());
        QVERIFY(!w.game().hasKeptOffer());
        QCOMPARE(keptIn(folder.path()).found, HistoryStore::KeptGame::Found::None);
    }
};

KRONSLOV_UI_TEST_MAIN(TestKeptGameWindow, 800, 600, 96)
#include "tst_keptgame_window.moc"
