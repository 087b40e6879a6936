#include "UiTest.h"

#include "ArchiveWindow.h"
#include "DailyWord.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "GameFolders.h"
#include "HistoryFixture.h"
#include "HistoryListener.h"
#include "HistoryStats.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "NextWordCountdown.h"
#include "NextWordLabel.h"
#include "StatsWindow.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace Drive;

namespace {

// Words around СКОВОРОДА besides the usual ones around КРОНСЛОВ.
QStringList dictionary()
{
    return GameFolder::defaultWords() +
           QStringList{"вода", "сода", "коса", "корова", "рак", "сок", "док"};
}

const QStringList kDelivered = {"сковорода", "кронслов", "водопровод"};

class DeliveredFolder
{
public:
    DeliveredFolder()
    {
        UiTest::writeDataFile(QDir(m_dir.path()).filePath(QStringLiteral("words.dat")),
                              dictionary());
        UiTest::writeDataFile(QDir(m_dir.path()).filePath(QStringLiteral("mwords.dat")),
                              kDelivered);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const QDate kDay(2026, 12, 19);

GameResult dayGame(int n, const QDate &date, int player, int computer, bool archive = false,
                   bool replay = false, GameEnding ending = GameEnding::Finished)
{
    GameResult g =
        HistoryFixture::scored(n, Level::Medium, Strength::Strong, player, computer, ending);
    g.dailyDate = date;
    g.dailyArchive = archive;
    g.dailyReplay = replay;
    return g;
}

ArchiveWindow *openArchive(MainWindow &w, bool byKey)
{
    if (byKey)
        QTest::keyClick(&w, Qt::Key_F10);
    else
        click(button(&w, QStringLiteral("Archive")));
    ArchiveWindow *archive = w.archiveWindow();
    if (!archive || !QTest::qWaitForWindowExposed(archive))
        return nullptr;
    // The results are read on a thread of their own: waited for, not timed.
    QTest::qWaitFor([archive] { return !archive->isReading(); }, 10000);
    return archive->isReading() ? nullptr : archive;
}

} // namespace

// The archive of the word of the day through the main window: its dates
// and their results, a game of an earlier date, and the time to the next
// word beside the day's game.
class TestArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void listsEveryEarlierDateWithItsResult_data();
    void listsEveryEarlierDateWithItsResult();
    void playsTheWordOfTheDateChosen_data();
    void playsTheWordOfTheDateChosen();
    void countdownBesideTheDaysGame();
    void countdownWakesWhenItsTextChanges();
    void countdownFittedWhenShown();

private:
    static void prepare(MainWindow &w, const QDate &day)
    {
        w.setToday([day] { return day; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
};

void TestArchive::listsEveryEarlierDateWithItsResult_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("F10") << true;
}

void TestArchive::listsEveryEarlierDateWithItsResult()
{
    QFETCH(bool, byKey);
    GameFolder folder(dictionary(), {"кронслов"}, GameFolder::boardOf(100));
    DeliveredFolder delivered;
    {
        // Earlier runs: yesterday's game won, then replayed; the day before
        // cut short; three days back from the archive, lost.
        HistoryStore store(folder.path());
        QVERIFY(store.record(dayGame(1, kDay.addDays(-1), 12, 5)));
        QVERIFY(store.record(dayGame(2, kDay.addDays(-1), 40, 5, false, true)));
        QVERIFY(store.record(
            dayGame(3, kDay.addDays(-2), 30, 5, false, false, GameEnding::CutShortByClose)));
        QVERIFY(store.record(dayGame(4, kDay.addDays(-3), 4, 9, true)));
        QVERIFY(store.record(HistoryFixture::scored(5, Level::Medium, Strength::Strong, 50, 1)));
    }
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    ArchiveWindow *archive = openArchive(w, byKey);
    QVERIFY(archive);
    const QStringList rows = entries(list(archive, QStringLiteral("ArchiveDates")));
    QCOMPARE(rows.size(), 352); // 1 January to 18 December
    QCOMPARE(rows.mid(0, 4),
             (QStringList{"18.12.2026, пт — выиграно 12 : 5", "17.12.2026, чт — не сыграно",
                          "16.12.2026, ср — проиграно 4 : 9 (из архива)",
                          "15.12.2026, вт — не сыграно"}));
    QCOMPARE(rows.last(), QStringLiteral("01.01.2026, чт — не сыграно"));
    QVERIFY(
        !label(archive, QStringLiteral("ArchiveNote"))->text().contains(QStringLiteral("Читаю")));
    QVERIFY(label(archive, QStringLiteral("ArchiveNote"))
                ->text()
                .startsWith(QStringLiteral("Слова дня с 01.01.2026 по вчерашний день.")));
    // The newest chosen, ready to play.
    QCOMPARE(list(archive, QStringLiteral("ArchiveDates"))->currentRow(), 0);
    QVERIFY(button(archive, QStringLiteral("ArchivePlay"))->isEnabled());

    // Left open past midnight: looked at again, it holds the day just gone,
    // with its result as read.
    w.setToday([] { return kDay.addDays(1); });
    w.activateWindow();
    QTRY_VERIFY(w.isActiveWindow());
    archive->activateWindow();
    QTRY_COMPARE(list(archive, QStringLiteral("ArchiveDates"))->count(), 353);
    const QStringList later = entries(list(archive, QStringLiteral("ArchiveDates")));
    QCOMPARE(later.mid(0, 2),
             (QStringList{"19.12.2026, сб — не сыграно", "18.12.2026, пт — выиграно 12 : 5"}));
}

void TestArchive::playsTheWordOfTheDateChosen_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Играть") << false;
    QTest::newRow("Enter in the list") << true;
}

void TestArchive::playsTheWordOfTheDateChosen()
{
    QFETCH(bool, byEnter);
    GameFolder folder(dictionary(), {"кронслов"}, GameFolder::boardOf(100));
    DeliveredFolder delivered;
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    // An ordinary game running, with settings the archive's rule overrides.
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    ArchiveWindow *archive = openArchive(w, false);
    QVERIFY(archive);
    auto *dates = list(archive, QStringLiteral("ArchiveDates"));
    dates->setCurrentRow(2);
    const QDate date = kDay.addDays(-3);
    QCOMPARE(archive->dateAt(2), date);
    if (byEnter) {
        dates->setFocus();
        QTest::keyClick(dates, Qt::Key_Return);
    } else {
        click(button(archive, QStringLiteral("ArchivePlay")));
    }

    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(),
             DailyWord::wordOf(date, kDelivered).toUpper());
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Слово дня 16.12.2026 из архива. Ваш ход..."));
    const Game &game = w.game();
    QCOMPARE(game.state().level, Level::Medium);
    QCOMPARE(game.state().strength, Strength::Strong);
    QCOMPARE(game.state().timeLimit, 0.0);
    QCOMPARE(game.dailyDate(), date);
    QVERIFY(game.dailyArchive());
    QTRY_VERIFY(edit(&w, QStringLiteral("myword"))->hasFocus());
    // The countdown belongs to the day's own game.
    QVERIFY(!label(&w, QStringLiteral("NextWord"))->isVisible());

    // The archive makes way for the board.
    QTRY_VERIFY(!w.archiveWindow());

    click(button(&w, QStringLiteral("Finish")));
    w.historyListener().waitForWrites();
    // Opened again, it shows the date played, from the history.
    archive = openArchive(w, true);
    QVERIFY(archive);
    const QString row = list(archive, QStringLiteral("ArchiveDates"))->item(2)->text();
    QVERIFY2(row.startsWith(QStringLiteral("16.12.2026, ср — ")) &&
                 row.endsWith(QStringLiteral(" (из архива)")) &&
                 !row.contains(QStringLiteral("не сыграно")),
             qPrintable(row));
    const QList<StoredGame> games = HistoryStore(folder.path()).games();
    QCOMPARE(games.size(), 2); // the easy game, cut short, and the archive's
    QCOMPARE(games.first().game.dailyDate, date);
    QVERIFY(games.first().game.dailyArchive);
    QVERIFY(!games.first().game.dailyReplay);
    // It counts for no day.
    QCOMPARE(HistoryStats::of(games, kDay).daily.days, 0);
    QVERIFY(!w.dailyCounted(date));
}

void TestArchive::countdownBesideTheDaysGame()
{
    GameFolder folder(dictionary(), {"кронслов"}, GameFolder::boardOf(100));
    DeliveredFolder delivered;
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    auto *next = w.findChild<NextWordLabel *>(QStringLiteral("NextWord"));
    QVERIFY(next);
    QVERIFY(!next->isVisible());
    click(button(&w, QStringLiteral("Daily")));
    QVERIFY(next->isVisible());
    // Shown on one line or two, as the row has room; said whole.
    const auto shown = [next] { return QString(next->text()).replace(u'\n', u' '); };
    QVERIFY(shown().startsWith(QStringLiteral("Новое слово дня через ")));

    const QDateTime noon(kDay, QTime(12, 0));
    next->setClock([noon] { return noon; });
    QCOMPARE(shown(), QStringLiteral("Новое слово дня через 12 ч 00 мин"));
    QCOMPARE(next->accessibleName(), shown());
    QVERIFY(next->timer()->isActive());
    // Woken when the minute shown changes, not before.
    QCOMPARE(next->timer()->interval(), NextWordCountdown::msecsToChange(noon));
    QVERIFY(next->timer()->interval() > 1000);
    const QDateTime late(kDay, QTime(23, 59, 30));
    next->setClock([late] { return late; });
    QCOMPARE(shown(), QStringLiteral("Новое слово дня через 30 с"));
    QCOMPARE(next->timer()->interval(), NextWordCountdown::msecsToChange(late));
    QVERIFY(next->timer()->interval() <= 1000);
    // Still there once the day's game is over; gone with the next game.
    click(button(&w, QStringLiteral("Finish")));
    QVERIFY(next->isVisible());
    startGame(w, 1, QStringLiteral("кронслов"));
    QVERIFY(!next->isVisible());
    QVERIFY(!next->timer()->isActive());

    // In the statistics, beside the day's figures.
    click(button(&w, QStringLiteral("Stats")));
    QVERIFY(w.statsWindow());
    QVERIFY(QTest::qWaitForWindowExposed(w.statsWindow()));
    auto *stats = w.statsWindow()->findChild<NextWordLabel *>(QStringLiteral("StatsNextWord"));
    QVERIFY(stats && stats->isVisible());
    QVERIFY(stats->text().startsWith(QStringLiteral("Новое слово дня через ")));
    QVERIFY(stats->timer()->isActive());
    // The day played, lost: a run of days played though none won (still
    // going on the day itself, or over on another machine's date).
    w.historyListener().waitForWrites();
    w.statsWindow()->refresh();
    QTRY_VERIFY(label(w.statsWindow(), QStringLiteral("Daily"))
                    ->text()
                    .contains(QRegularExpression(
                        QStringLiteral("дней подряд сыграно — [01] \\(лучшая серия — 1\\)"))));
    QVERIFY(label(w.statsWindow(), QStringLiteral("Daily"))
                ->text()
                .contains(QStringLiteral("дней подряд с победой — 0")));
}

// Woken when the text changes: a clock a moment before midnight turns
// the seconds into the new day's whole day without a timer of the test's.
void TestArchive::countdownWakesWhenItsTextChanges()
{
    NextWordLabel label;
    QElapsedTimer clock;
    clock.start();
    const QDateTime start(kDay, QTime(23, 59, 59, 700));
    label.setClock([&] { return start.addMSecs(clock.elapsed()); });
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.text(), QStringLiteral("Новое слово дня через 0 с"));
    QTRY_COMPARE(label.text(), QStringLiteral("Новое слово дня через 24 ч 00 мин"));
    // Once, or twice where the timer came a moment early.
    QVERIFY(label.wakes() >= 1 && label.wakes() <= 2);
    QVERIFY(label.timer()->isActive());
    QVERIFY(label.timer()->interval() > 1000 && label.timer()->interval() <= 60000);
    label.hide();
    QVERIFY(!label.timer()->isActive());
}

// Fitted while hidden (its box set, its text changed), it shows a fitted
// text once shown: two lines at a smaller font in a narrow box.
void TestArchive::countdownFittedWhenShown()
{
    QWidget window;
    auto *label = new NextWordLabel(&window);
    label->hide();
    const QDateTime noon(kDay, QTime(12, 0));
    label->setClock([noon] { return noon; });
    label->setFitted(QFont(QStringLiteral("DejaVu Sans"), 10));
    label->setGeometry(0, 0, 90, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    label->show();
    const QStringList lines = label->text().split(u'\n');
    QCOMPARE(lines.join(u' '), QStringLiteral("Новое слово дня через 12 ч 00 мин"));
    const QFontMetrics metrics(label->font());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    QVERIFY(metrics.height() + (lines.size() - 1) * metrics.lineSpacing() <= label->height());
}

KRONSLOV_UI_TEST_MAIN(TestArchive, 800, 600, 96)
#include "tst_archive.moc"
