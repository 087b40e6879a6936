// Whole games through the real windows, then "Статистика": what the window
// shows is what was played, and a game left for a new one counts in nothing.
#include "UiTest.h"

#include "BoxDriver.h"
#include "CountedDays.h"
#include "Drive.h"
#include "GameFolder.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "NewGameDialog.h"
#include "ReviewWindow.h"
#include "StatsWindow.h"

#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

using namespace Drive;

namespace {

// Four words of КРОНСЛОВ: the strong computer says the first that fits of
// the longest length left.
QStringList words()
{
    return {QStringLiteral("слово"), QStringLiteral("нос"), QStringLiteral("ров"),
            QStringLiteral("сок")};
}

// The tallies' cell of a row (0 easy and strong, 1 easy and weak, ... 6 all)
// under the header that begins with `column`.
QString cell(const QTableWidget *t, int row, const QString &column)
{
    for (int c = 0; c < t->columnCount(); ++c)
        if (t->horizontalHeaderItem(c)->text().replace(u'\n', u' ').startsWith(column))
            return t->item(row, c)->text();
    return QStringLiteral("<no column %1>").arg(column);
}

QStringList reviewRows(const ReviewWindow *review)
{
    QStringList rows;
    const auto *tree = find<QTreeWidget>(review, QStringLiteral("Words"));
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
            rows << tree->topLevelItem(g)->child(i)->text(0) + u':' +
                        tree->topLevelItem(g)->child(i)->text(1);
    return rows;
}

QString historyCell(const QTableView *history, int row, int column)
{
    return history->model()->index(row, column).data().toString();
}

} // namespace

class TestStatsWholeGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void twoGamesThenOneLeft()
    {
        // A board no result of these games enters: no name box.
        GameFolder folder(words(), GameFolder::defaultMainWords(), GameFolder::boardOf(100));
        BoxDriver boxes;
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // Easy, strong: слово, нос; ров, сок; a pass the computer cannot
        // answer. Won 8 to 6.
        startGame(w, 1, QStringLiteral("кронслов"));
        say(w, QStringLiteral("слово"));
        say(w, QStringLiteral("ров"));
        QCOMPARE(entries(list(&w, QStringLiteral("List2"))),
                 (QStringList{QStringLiteral("нос"), QStringLiteral("сок")}));
        click(button(&w, QStringLiteral("Pass")));
        QVERIFY(!w.game().state().gameOn);
        QCOMPARE(w.game().state().playerScore, 8);

        // Hard, strong: the computer opens with слово, the player says нос,
        // then "Закончить игру" lets the computer say the rest. Lost 3 to 11.
        startGame(w, 3);
        QListWidget *list2 = list(&w, QStringLiteral("List2"));
        QTRY_COMPARE_WITH_TIMEOUT(list2->count(), 1, 10000);
        say(w, QStringLiteral("нос"));
        click(button(&w, QStringLiteral("Finish")));
        QVERIFY(!w.game().state().gameOn);
        QCOMPARE(w.game().state().computerScore, 11);
        QCOMPARE(boxes.seen.size(), 0);

        QTest::keyClick(&w, Qt::Key_F5);
        StatsWindow *stats = w.statsWindow();
        QVERIFY(stats);
        QVERIFY(QTest::qWaitForWindowExposed(stats));
        auto *history = find<QTableView>(stats, QStringLiteral("History"));
        auto *tallies = find<QTableWidget>(stats, QStringLiteral("Tallies"));
        // The writer's thread may still be at the last game.
        QTRY_COMPARE(history->model()->rowCount(), 2);

        const int easy = 0;
        const int hard = 4;
        const int all = 6;
        const QList<std::pair<int, QStringList>> expected{
            // played won lost drawn share best current longest cut
            {easy, {"1", "1", "0", "0", "100\u00a0%", "+2", "1", "1", "0"}},
            {hard, {"1", "0", "1", "0", "0\u00a0%", "-8", "0", "0", "0"}},
            {all, {"2", "1", "1", "0", "50\u00a0%", "+2", "0", "1", "0"}},
        };
        const QStringList columns{"Сыграно",        "Победы", "Поражения",    "Ничьи",   "Доля",
                                  "Лучшая разница", "Серия",  "Лучшая серия", "Прервано"};
        for (const auto &[row, values] : expected)
            for (qsizetype c = 0; c < columns.size(); ++c)
                QVERIFY2(cell(tallies, row, columns[c]) == values[c],
                         qPrintable(QStringLiteral("row %1, %2: %3")
                                        .arg(row)
                                        .arg(columns[c], cell(tallies, row, columns[c]))));
        for (int row : {1, 2, 3, 5})
            QCOMPARE(cell(tallies, row, QStringLiteral("Сыграно")), QStringLiteral("0"));
        QCOMPARE(cell(tallies, easy, QStringLiteral("Средние")), QStringLiteral("8,0"));

        // слово, ров and нос: three different words of the player's, all in
        // the dictionary of four.
        const QString collection = label(stats, QStringLiteral("Collection"))->text();
        QVERIFY2(collection.contains(QStringLiteral("за все игры: 3; самое длинное — слово")),
                 qPrintable(collection));
        QVERIFY2(collection.contains(QStringLiteral("знает из них 3")), qPrintable(collection));
        // The share and its sign never part at a line's end.
        QVERIFY2(collection.contains(QStringLiteral("\u00a0% его слов")) &&
                     !collection.contains(QStringLiteral(" %")),
                 qPrintable(collection));

        // Newest first; each row opens its own game's review.
        QCOMPARE(historyCell(history, 0, 1), QStringLiteral("Сложно"));
        QCOMPARE(historyCell(history, 0, 2), QStringLiteral("сильный"));
        QCOMPARE(historyCell(history, 0, 3), QStringLiteral("КРОНСЛОВ"));
        QCOMPARE(historyCell(history, 0, 4), QStringLiteral("3"));
        QCOMPARE(historyCell(history, 0, 5), QStringLiteral("11"));
        QCOMPARE(historyCell(history, 0, 6), QStringLiteral("поражение"));
        QCOMPARE(historyCell(history, 0, 7), QStringLiteral("«Закончить игру»"));
        QCOMPARE(historyCell(history, 1, 1), QStringLiteral("Просто"));
        QCOMPARE(historyCell(history, 1, 6), QStringLiteral("победа"));
        const QList<QStringList> said{
            {"слово:компьютер", "нос:вы", "ров:компьютер", "сок:компьютер"},
            {"слово:вы", "нос:компьютер", "ров:вы", "сок:компьютер"},
        };
        for (int row = 0; row < 2; ++row) {
            const QPointer<ReviewWindow> before = stats->reviewWindow();
            stats->openGame(row);
            QTRY_VERIFY(stats->reviewWindow() && stats->reviewWindow() != before.data());
            QStringList rows = reviewRows(stats->reviewWindow());
            QStringList wanted = said[row];
            rows.sort();
            wanted.sort();
            QCOMPARE(rows, wanted);
        }

        // A game left for a new one, with the window open: listed as such,
        // in no rate, no run and no average.
        startGame(w, 1, QStringLiteral("кронслов"));
        say(w, QStringLiteral("слово"));
        click(button(&w, QStringLiteral("NewGame")));
        QVERIFY(w.newGameDialog());
        click(button(w.newGameDialog(), QStringLiteral("Cancel")));
        QTRY_COMPARE(history->model()->rowCount(), 3);
        QCOMPARE(historyCell(history, 0, 6), QStringLiteral("прервана"));
        QCOMPARE(historyCell(history, 0, 7), QStringLiteral("прервана новой игрой"));
        QCOMPARE(cell(tallies, easy, QStringLiteral("Прервано")), QStringLiteral("1"));
        QCOMPARE(cell(tallies, easy, QStringLiteral("Сыграно")), QStringLiteral("1"));
        QCOMPARE(cell(tallies, easy, QStringLiteral("Доля")), QStringLiteral("100\u00a0%"));
        QCOMPARE(cell(tallies, easy, QStringLiteral("Средние")), QStringLiteral("8,0"));
        QCOMPARE(cell(tallies, all, QStringLiteral("Сыграно")), QStringLiteral("2"));
        QCOMPARE(cell(tallies, all, QStringLiteral("Доля")), QStringLiteral("50\u00a0%"));
    }

    // A daily game counts once it is kept, through the main window, which
    // reads the file as it is and waits for no writer; a replay does not.
    void dailyCountedAtOnce()
    {
        GameFolder folder(words(), GameFolder::defaultMainWords(), GameFolder::boardOf(100));
        const QDate day(2026, 3, 8);
        MainWindow w(folder.path());
        QVERIFY(!w.dailyCounted(day));
        GameResult replay;
        replay.mainWord = QStringLiteral("КРОНСЛОВ");
        replay.ending = GameEnding::Finished;
        replay.dailyDate = day;
        replay.dailyReplay = true;
        w.historyListener().gameEnded(replay);
        w.historyListener().waitForWrites();
        QVERIFY(!w.dailyCounted(day));
        GameResult counted = replay;
        counted.dailyReplay = false;
        w.historyListener().gameEnded(counted);
        w.historyListener().waitForWrites();
        QVERIFY(w.dailyCounted(day));
        QVERIFY(!w.dailyCounted(day.addDays(1)));
    }

    // A daily game of this run counts as soon as it has ended, before the
    // writer has kept it: each end is handed to the window's listeners as
    // the game hands it; the next run learns the same from the history.
    void dailyCountedBeforeItIsKept()
    {
        GameFolder folder(words(), GameFolder::defaultMainWords(), GameFolder::boardOf(100));
        const QDate day(2026, 3, 8);
        {
            MainWindow w(folder.path());
            const auto ended = [&w](const GameResult &result) {
                w.historyListener().gameEnded(result);
                w.countedDays().gameEnded(result);
            };
            QVERIFY(!w.dailyCounted(day));
            GameResult replay;
            replay.mainWord = QStringLiteral("КРОНСЛОВ");
            replay.ending = GameEnding::Finished;
            replay.dailyDate = day;
            replay.dailyReplay = true;
            ended(replay);
            QVERIFY(!w.dailyCounted(day));
            GameResult counted = replay;
            counted.dailyReplay = false;
            ended(counted);
            QVERIFY(w.dailyCounted(day));
            QVERIFY(!w.dailyCounted(day.addDays(1)));
            w.historyListener().waitForWrites();
        }
        MainWindow next(folder.path());
        QVERIFY(next.dailyCounted(day));
        QVERIFY(!next.dailyCounted(day.addDays(1)));
    }

    // A history.sqlite of another program: moved aside, the player told
    // once, and the game kept in a new one.
    void damagedFileMovedAsideAndTold()
    {
        GameFolder folder(words(), GameFolder::defaultMainWords(), GameFolder::boardOf(100));
        QFile file(folder.file(HistoryStore::fileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("не база данных, а заметки\n").repeated(200));
        file.close();
        BoxDriver boxes;
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int game = 0; game < 2; ++game) {
            startGame(w, 1, QStringLiteral("кронслов"));
            say(w, QStringLiteral("слово"));
            click(button(&w, QStringLiteral("Finish")));
            w.historyListener().waitForWrites();
        }
        QTRY_COMPARE(boxes.seen.size(), 1);
        UiTest::drainPostedEvents(); // nothing more comes
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("Файл статистики history.sqlite")),
                 qPrintable(boxes.seen[0].text));
        const QStringList aside =
            QDir(folder.path()).entryList({QStringLiteral("history-*.sqlite")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(boxes.seen[0].text.contains(aside[0]));
        QCOMPARE(HistoryStore(folder.path()).games().size(), 2);
    }
};

KRONSLOV_UI_TEST_MAIN(TestStatsWholeGame, 1024, 768, 96)
#include "tst_stats_wholegame.moc"
