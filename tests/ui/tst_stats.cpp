// The "Статистика" window on a history written beforehand: its chart's bars,
// its one window, the review of a past game, the reset and the CSV file.
#include "UiTest.h"

#include <QFileIconProvider>
#include <QTabWidget>

#include "BoxDriver.h"
#include "Drive.h"
#include "FixtureFiles.h"
#include "GameFolder.h"
#include "GameRank.h"
#include "HistoryFixture.h"
#include "HistoryStats.h"
#include "HistoryStore.h"
#include "HistoryTableModel.h"
#include "JobLatch.h"
#include "MainWindow.h"
#include "MarginChart.h"
#include "ReviewWindow.h"
#include "StatsWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

using namespace Drive;
using namespace HistoryFixture;

namespace {

// Kept before the window opens, as an earlier run of the game would have.
void keep(const GameFolder &folder, const QList<GameResult> &games)
{
    HistoryStore store(folder.path());
    for (const GameResult &g : games)
        QVERIFY(store.record(g));
}

StatsWindow *openStats(MainWindow &w)
{
    click(button(&w, QStringLiteral("Stats")));
    StatsWindow *stats = w.statsWindow();
    if (stats && !QTest::qWaitForWindowExposed(stats))
        return nullptr;
    // The history is read on a thread of its own.
    if (stats && !QTest::qWaitFor([stats] { return !stats->isReading(); }))
        return nullptr;
    return stats;
}

// The words of a review window with who said each, group rows left out.
QStringList reviewRows(const ReviewWindow *review)
{
    QStringList rows;
    const auto *tree = find<QTreeWidget>(review, QStringLiteral("Words"));
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            rows << group->child(i)->text(0) + u':' + group->child(i)->text(1);
    }
    return rows;
}

// Everything the window shows, every row of the history fetched.
QStringList picture(const StatsWindow *stats)
{
    QStringList shown;
    for (const char *name : {"StatsSummary", "Daily", "Collection"})
        shown << stats->findChild<QLabel *>(QLatin1String(name))->text();
    const auto *tallies = stats->findChild<QTableWidget *>(QStringLiteral("Tallies"));
    for (int r = 0; r < tallies->rowCount(); ++r)
        for (int c = 0; c < tallies->columnCount(); ++c)
            shown << tallies->item(r, c)->text();
    for (int m : stats->findChild<MarginChart *>(QStringLiteral("MarginChart"))->margins())
        shown << QString::number(m);
    QAbstractItemModel *model = stats->findChild<QTableView *>(QStringLiteral("History"))->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            shown << model->index(r, c).data().toString();
    return shown;
}

// Games of every level, strength and ending, some of them the day's.
QList<GameResult> mixedGames(int from, int count)
{
    QList<GameResult> games;
    for (int n = from; n < from + count; ++n) {
        GameResult g =
            scored(n, Level(1 + n % 3), n % 2 ? Strength::Weak : Strength::Strong, 10 + n % 9,
                   10 + n % 7, n % 7 == 3 ? GameEnding::CutShortByNewGame : GameEnding::Finished);
        if (n % 4 == 0)
            g.dailyDate = QDate(2026, 2, 1).addDays(n / 8);
        games << g;
    }
    return games;
}

} // namespace

class TestStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    // One bar for each finished game, oldest at the left: a win's rises from
    // the zero line, a loss's falls from it, each as long as its margin is
    // against the widest range; cut-short games have none.
    void chartBarsFromTheStore()
    {
        GameFolder folder;
        const QList<int> margins{6, -3, 0, 9, -12};
        QList<GameResult> games;
        int n = 0;
        for (int m : margins) {
            games << scored(n++, Level::Easy, Strength::Strong, 20 + m, 20);
            games << scored(n++, Level::Hard, Strength::Weak, 40, 0, GameEnding::CutShortByNewGame);
        }
        keep(folder, games);
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        auto *chart = find<MarginChart>(stats, QStringLiteral("MarginChart"));
        chart->resize(400, 210);
        QCOMPARE(chart->margins(), margins);
        const QList<QRect> bars = chart->barRects();
        QCOMPARE(bars.size(), margins.size());
        const int zero = chart->zeroLine();
        // The range is 9 up and 12 down in 198 pixels of height.
        const double perPoint = (210.0 - 12.0) / 21.0;
        QVERIFY(std::abs(zero - (6 + 9 * perPoint)) <= 1);
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const QRect &b = bars[i];
            const int m = margins[i];
            const QByteArray what = QByteArray::number(m);
            QVERIFY2(std::abs(b.height() - std::abs(m) * perPoint) <= 1, what);
            if (m > 0)
                QVERIFY2(b.bottom() + 1 == zero, what);
            if (m < 0)
                QVERIFY2(b.top() == zero, what);
            if (i > 0)
                QVERIFY2(b.left() > bars[i - 1].right(), what); // in order, apart
            // Each game has one of the fifty slots, from the left.
            QVERIFY2(b.width() <= 400 / HistoryStats::ChartGames, what);
        }
        // In words for a screen reader.
        const QString told = chart->accessibleDescription();
        QVERIFY2(told.contains(QStringLiteral("Побед 2, поражений 2, ничьих 1")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("+6, −3, 0, +9, −12")), qPrintable(told));
    }

    // The read waits at the latch: the window is open at once, says it is
    // reading, serves its events, and fills in when the read is let go.
    void heldReadServesTheWindow()
    {
        GameFolder folder;
        keep(folder, mixedGames(0, 20));
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        JobLatch::hold(JobLatch::Work::StatsReading);
        auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::StatsReading); });
        click(button(&w, QStringLiteral("Stats")));
        StatsWindow *stats = w.statsWindow();
        QVERIFY(stats);
        QVERIFY(QTest::qWaitForWindowExposed(stats));
        QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::StatsReading), 1);
        QCOMPARE(label(stats, QStringLiteral("StatsSummary"))->text(),
                 QStringLiteral("Читаю статистику..."));
        bool served = false;
        QMetaObject::invokeMethod(
            stats, [&served] { served = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(served);
        QVERIFY(stats->isReading());
        QCOMPARE(find<QTableView>(stats, QStringLiteral("History"))->model()->rowCount(), 0);
        released.dismiss();
        JobLatch::release(JobLatch::Work::StatsReading);
        QTRY_VERIFY(!stats->isReading());
        QCOMPARE(find<QTableView>(stats, QStringLiteral("History"))->model()->rowCount(), 20);
        QVERIFY(label(stats, QStringLiteral("StatsSummary"))
                    ->text()
                    .startsWith(QStringLiteral("Сыграно до конца: 17, прервано: 3.")));
    }

    // The dictionary still loading: the statistics open and show what they
    // read, and count the collection once the load is taken over, without
    // waiting for it on the window's thread (which the held load would hang).
    void collectionWaitsForNoLoad()
    {
        GameFolder folder;
        GameResult kept = mixedGames(0, 1).constFirst();
        kept.words = {{QStringLiteral("кот"), Speaker::Player},
                      {QStringLiteral("ров"), Speaker::Computer},
                      {QStringLiteral("котяра"), Speaker::Player}};
        keep(folder, {kept});
        JobLatch::hold(JobLatch::Work::Load);
        auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::Load); });
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::Load), 1);
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        QVERIFY(!w.game().isLoaded());
        QCOMPARE(label(stats, QStringLiteral("Collection"))->text(),
                 QStringLiteral("Считаю коллекцию слов..."));
        QVERIFY(label(stats, QStringLiteral("StatsSummary"))
                    ->text()
                    .startsWith(QStringLiteral("Сыграно до конца: 1")));
        released.dismiss();
        JobLatch::release(JobLatch::Work::Load);
        QTRY_VERIFY(w.game().isLoaded());
        QTRY_VERIFY(label(stats, QStringLiteral("Collection"))
                        ->text()
                        .startsWith(QStringLiteral("Ваша коллекция — разных слов, названных вами "
                                                   "за все игры: 2; самое длинное — котяра. "
                                                   "Словарь сейчас знает из них 1,")));
    }

    // The whole read counts the collection against the dictionary as it was
    // when the read began; a word the player adds meanwhile is counted too.
    void collectionCountsAWordAddedDuringTheRead()
    {
        GameFolder folder;
        GameResult kept = mixedGames(0, 1).constFirst();
        kept.words = {{QStringLiteral("кот"), Speaker::Player},
                      {QStringLiteral("волк"), Speaker::Player}};
        keep(folder, {kept});
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.game().isLoaded());
        startGame(w, 1, QStringLiteral("кронслов"));
        QVERIFY(w.game().state().gameOn);

        JobLatch::hold(JobLatch::Work::StatsReading);
        auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::StatsReading); });
        click(button(&w, QStringLiteral("Stats")));
        QPointer<StatsWindow> stats = w.statsWindow();
        QVERIFY(stats);
        QTRY_COMPARE(JobLatch::waiting(JobLatch::Work::StatsReading), 1);
        say(w, QStringLiteral("волк"));
        click(button(&w, QStringLiteral("Yes")));
        QVERIFY(w.game().dictionary().contains(QStringLiteral("волк")));
        released.dismiss();
        JobLatch::release(JobLatch::Work::StatsReading);
        QTRY_VERIFY(!stats->isReading());
        QVERIFY(label(stats, QStringLiteral("Collection"))
                    ->text()
                    .startsWith(QStringLiteral("Ваша коллекция — разных слов, названных вами "
                                               "за все игры: 2; самое длинное — волк. "
                                               "Словарь сейчас знает из них 2,")));
    }

    // A game kept while the window is open is read alone, and the window
    // then shows what a window opened afresh on the whole history shows.
    void keptGameReadAlone()
    {
        GameFolder folder;
        const int before = HistoryTableModel::PageRows + 100;
        keep(folder, mixedGames(0, before));
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        QCOMPARE(stats->gamesRead(), before);
        // The view is handed a page, the rest as it scrolls.
        auto *history = find<QTableView>(stats, QStringLiteral("History"));
        QCOMPARE(history->model()->rowCount(), HistoryTableModel::PageRows);
        QVERIFY(history->model()->canFetchMore({}));

        for (int n = before; n < before + 2; ++n) {
            GameResult kept = mixedGames(n, 1).constFirst();
            kept.dailyDate = QDate(2026, 6, 1).addDays(n - before); // two new days
            kept.words = {{QStringLiteral("кот"), Speaker::Player},
                          {QStringLiteral("нос%1").arg(n), Speaker::Player}};
            keep(folder, {kept});
            w.history().close();
            stats->refresh();
            QTRY_VERIFY(!stats->isReading());
            // The game shown last, read again to tell the file is the one
            // read before, and the new one.
            QCOMPARE(stats->gamesRead(), before + 2 * (n - before + 1));
        }
        auto *fresh = new StatsWindow(w.history(), w.game(), &w, w.screen());
        QTRY_VERIFY(!fresh->isReading());
        QCOMPARE(fresh->gamesRead(), before + 2);
        QCOMPARE(picture(stats), picture(fresh));
        QVERIFY(label(stats, QStringLiteral("Collection"))
                    ->text()
                    .contains(QStringLiteral("за все игры: 3;")));
    }

    // The ranks' page from the history, and a game kept while it is open
    // added to it: hinted and unranked games counted in no rank figure.
    void rankPageFromTheStore()
    {
        GameFolder folder;
        QList<GameResult> games;
        int n = 0;
        for (const int rank : {1, 3, 3, 6, -1}) {
            GameResult g = scored(n++, Level::Easy, Strength::Strong, 10, 20);
            g.rank = rank;
            g.possiblePoints = rank < 0 ? 0 : 100;
            g.hints = rank == 6 ? 1 : 0;
            games << g;
        }
        keep(folder, games);
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        const auto *tallies = find<QTableWidget>(stats, QStringLiteral("RankTallies"));
        const auto *ladder = find<QTableWidget>(stats, QStringLiteral("RankLadder"));
        const auto row = [](const QTableWidget *table, int r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
            return cells;
        };
        QCOMPARE(row(tallies, 0), (QStringList{"Просто", "сильный", "3", "Знаток", "Знаток", "1"}));
        QCOMPARE(ladder->rowCount(), int(GameRank::ladder().size()));
        QCOMPARE(row(ladder, 1), (QStringList{"Ученик", "1,5\u00a0%", "1"}));
        QCOMPARE(row(ladder, 3).last(), QStringLiteral("2"));
        QCOMPARE(row(ladder, 6).last(), QStringLiteral("0"));
        // The hinted game is told apart in the history too, beside its word.
        const auto *history = find<QTableView>(stats, QStringLiteral("History"));
        QCOMPARE(history->model()->index(1, HistoryTableModel::MainWord).data().toString(),
                 QStringLiteral("КРОНСЛОВ (подсказок: 1)"));
        QCOMPARE(history->model()->index(0, HistoryTableModel::MainWord).data().toString(),
                 QStringLiteral("КРОНСЛОВ"));

        GameResult kept = scored(n, Level::Easy, Strength::Strong, 30, 20);
        kept.rank = 5;
        kept.possiblePoints = 100;
        keep(folder, {kept});
        w.history().close();
        stats->refresh();
        QTRY_VERIFY(!stats->isReading());
        QCOMPARE(row(tallies, 0), (QStringList{"Просто", "сильный", "4", "Эрудит", "Знаток", "1"}));
        QCOMPARE(row(tallies, int(tallies->rowCount()) - 1).mid(2),
                 (QStringList{"4", "Эрудит", "Знаток", "1"}));
    }

    // A history that is there but cannot be read is told as such, never
    // as no games played.
    void unreadableToldAsSuch()
    {
        GameFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(HistoryStore::fileName()));
        BoxDriver boxes;
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        QCOMPARE(label(stats, QStringLiteral("StatsSummary"))->text(),
                 QStringLiteral("Статистику не удалось прочитать."));
        // The notice too says it could not be read, and names the file.
        QTRY_COMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].text.startsWith(QStringLiteral("Статистику не удалось прочитать: "
                                                              "на месте файла стоит папка")),
                 qPrintable(boxes.seen[0].text));
        const QString path = folder.file(QStringLiteral("out.csv"));
        QVERIFY(
            stats->exportTo(path).startsWith(QStringLiteral("Статистику не удалось прочитать")));
        QVERIFY(!QFileInfo::exists(path));
    }

    // One window, brought back to the front, gone with the main window.
    void oneWindowClosedWithTheMainOne()
    {
        GameFolder folder;
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QPointer<StatsWindow> first = openStats(w);
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Статистика"));
        QCOMPARE(first->objectName(), QStringLiteral("StatsForm"));
        QTest::keyClick(&w, Qt::Key_F5);
        click(button(&w, QStringLiteral("Stats")));
        QCOMPARE(w.statsWindow(), first.data());
        QCOMPARE(UiTest::visibleWindows(QStringLiteral("StatsForm")).size(), 1);
        // Nothing has been played: an empty record and no file yet is fine.
        QCOMPARE(find<QTableView>(first, QStringLiteral("History"))->model()->rowCount(), 0);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
    }

    // A past game's review: its words with their speakers, and the words
    // the dictionary holds now that nobody said.
    void pastGameReview()
    {
        GameFolder folder;
        keep(folder, {game(1, Level::Easy, Strength::Strong, {"слово", "нос"}, {"клон"}),
                      game(2, Level::Medium, Strength::Weak, {"кот"}, {})});
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        auto *history = find<QTableView>(stats, QStringLiteral("History"));
        QCOMPARE(history->model()->rowCount(), 2);
        QCOMPARE(history->model()->index(1, 1).data().toString(), QStringLiteral("Просто"));
        stats->openGame(1);
        QTRY_VERIFY(stats->reviewWindow()); // once its words are read
        ReviewWindow *review = stats->reviewWindow();
        QVERIFY(QTest::qWaitForWindowExposed(review));
        QVERIFY(review->windowTitle().startsWith(QStringLiteral("Разбор игры: КРОНСЛОВ")));
        const QStringList rows = reviewRows(review);
        for (const char *row : {"слово:вы", "нос:вы", "клон:компьютер", "слон:никто"})
            QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(rows.join(u' ')));
        QVERIFY(
            find<QLabel>(review, QStringLiteral("Summary"))
                ->text()
                .startsWith(QStringLiteral("Вы назвали 2 слова (8 очков), компьютер — 1 слово")));
    }

    // The reset forgets the games, after a Yes only; the honour board stays.
    void resetAsksAndKeepsTheBoard()
    {
        GameFolder folder;
        keep(folder, {game(1, Level::Easy, Strength::Strong, {"кот"}, {})});
        const QByteArray board = folder.bytes(QStringLiteral("records.dat"));
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        auto *history = find<QTableView>(stats, QStringLiteral("History"));
        BoxDriver boxes;
        boxes.answer(BoxDriver::Answer::No);
        boxes.answer(BoxDriver::Answer::Yes);
        click(button(stats, QStringLiteral("ResetStats")));
        QCOMPARE(history->model()->rowCount(), 1);
        click(button(stats, QStringLiteral("ResetStats")));
        QTRY_COMPARE(history->model()->rowCount(), 0); // reset by the writer
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Сбросить статистику"));
        QVERIFY(boxes.seen[0].text.contains(QStringLiteral("Таблица рекордов останется прежней")));
        // Enter at once keeps the history: No is the default.
        QCOMPARE(boxes.seen[0].defaultButton, QMessageBox::No);
        QCOMPARE(HistoryStore(folder.path()).games().size(), 0);
        QCOMPARE(folder.bytes(QStringLiteral("records.dat")), board);
    }

    // Tab walks the window's controls, a table once each, not its cells, and
    // reaches every button; on the history's page, its own button too.
    void tabReachesEveryButton()
    {
        GameFolder folder;
        keep(folder, {game(1, Level::Easy, Strength::Strong, {"кот"}, {})});
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        stats->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stats));
        const auto tabRound = [stats] {
            QStringList visited;
            for (int i = 0; i < 40; ++i) {
                QWidget *focus = QApplication::focusWidget();
                if (!focus || focus->window() != stats)
                    break;
                visited << focus->objectName();
                QTest::keyClick(focus, Qt::Key_Tab);
            }
            return visited;
        };
        auto *pages = find<QTabWidget>(stats, QStringLiteral("StatsPages"));
        find<QWidget>(stats, QStringLiteral("Tallies"))->setFocus(Qt::TabFocusReason);
        QStringList round = tabRound();
        for (const char *control : {"ResetStats", "ExportCsv", "CloseStats"})
            QVERIFY2(round.contains(QLatin1String(control)), qPrintable(round.join(u' ')));
        // Tab leaves the table at once and comes back after a round.
        QCOMPARE(round.at(0), QStringLiteral("Tallies"));
        QVERIFY2(round.at(1) != QStringLiteral("Tallies"), qPrintable(round.join(u' ')));
        QVERIFY(round.count(QStringLiteral("Tallies")) < round.size() / 2);

        pages->setCurrentIndex(2);
        find<QWidget>(stats, QStringLiteral("History"))->setFocus(Qt::TabFocusReason);
        round = tabRound();
        QVERIFY2(round.at(1) == QStringLiteral("OpenGame"), qPrintable(round.join(u' ')));
        for (const char *control : {"ResetStats", "ExportCsv", "CloseStats"})
            QVERIFY2(round.contains(QLatin1String(control)), qPrintable(round.join(u' ')));
    }

    // The file dialog's list names a folder in Russian, which Qt's own
    // Russian texts leave in English.
    void fileDialogInRussian()
    {
        if (!qApp->property("kronslovRussianQt").toBool())
            QSKIP("Qt's Russian translation is not installed (qt6-translations-l10n)");
        QTemporaryDir dir;
        QCOMPARE(QFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Папка"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"),
                 QStringLiteral("Диск"));
        // Qt's own texts are still Qt's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }

    // Through the file dialog: UTF-8, a header, a row a game, quoted fields.
    void savedAsCsv()
    {
        GameFolder folder;
        GameResult odd = game(1, Level::Hard, Strength::Weak, {"кот"}, {"нос", "сон"});
        odd.mainWord = QStringLiteral("СЛОВО, \"В КАВЫЧКАХ\"");
        odd.dailyDate = QDate(2026, 3, 1);
        odd.dailyArchive = true;
        keep(folder, {odd, game(2, Level::Easy, Strength::Strong, {"слон"}, {})});
        MainWindow w(folder.path());
        w.show();
        StatsWindow *stats = openStats(w);
        QVERIFY(stats);
        const QString path = folder.file(QStringLiteral("моя статистика.csv"));

        // The dialog, then the box that says where the file went.
        QStringList shown;
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                shown << dialog->objectName();
                dialog->selectFile(path);
                static_cast<QDialog *>(dialog)->accept(); // as its Save button does
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown << box->text();
                box->accept();
            }
        });
        driver.start(10);
        click(button(stats, QStringLiteral("ExportCsv")));
        QTRY_COMPARE(shown.size(), 2); // the box once the file is written
        driver.stop();
        QCOMPARE(shown[0], QStringLiteral("CsvDialog"));
        QVERIFY2(shown[1].startsWith(QStringLiteral("Статистика сохранена")), qPrintable(shown[1]));

        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4); // header, two games, the empty rest
        QVERIFY(lines[0].startsWith(QStringLiteral("Начало,Конец,Уровень,Компьютер,")));
        QVERIFY(lines[0].endsWith(QStringLiteral(
            ",Слова игрока,Слова компьютера,Из архива,Возможные очки,Ранг,Подсказки")));
        // Newest first: the plain game, its words, the archive's mark, then
        // its rank's columns (none kept for it) and no hints.
        QCOMPARE(lines[1].split(u',').value(5), QStringLiteral("КРОНСЛОВ"));
        QVERIFY2(lines[1].endsWith(QStringLiteral(",,,слон,,,,,0")), qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(QStringLiteral(
                     ",Сложно,слабый,30,\"СЛОВО, \"\"В КАВЫЧКАХ\"\"\",3,6,-3,поражение,")),
                 qPrintable(lines[2]));
        // The archive's mark last.
        QVERIFY2(lines[2].endsWith(QStringLiteral(",2026-03-01,нет,кот,нос сон,да,,,0")),
                 qPrintable(lines[2]));
    }
};

KRONSLOV_UI_TEST_MAIN(TestStats, 1024, 768, 96)
#include "tst_stats.moc"
