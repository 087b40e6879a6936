#include "UiTest.h"

#include "BoxDriver.h"
#include "DailyWord.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "GameFolders.h"
#include "HistoryListener.h"
#include "HistoryStats.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "NewGameDialog.h"
#include "ReviewWindow.h"

#include <QClipboard>
#include <QPushButton>
#include <QTimer>

using namespace Drive;

namespace {

// Words around СКОВОРОДА besides the usual ones around КРОНСЛОВ: корова;
// вода, сода, коса; рак, сок, док and ров fit it.
QStringList dictionary()
{
    return GameFolder::defaultWords() +
           QStringList{"вода", "сода", "коса", "корова", "рак", "сок", "док"};
}

// The player's own main words, which the word of the day never comes from.
const QStringList kPlayersMainWords = {"самовар", "кронслов"};
const QStringList kDelivered = {"сковорода", "кронслов", "водопровод"};

// The folder the delivered copies are installed in.
class DeliveredFolder
{
public:
    explicit DeliveredFolder(const QStringList &mainWords)
    {
        UiTest::writeDataFile(QDir(m_dir.path()).filePath(QStringLiteral("words.dat")),
                              dictionary());
        if (!mainWords.isEmpty())
            UiTest::writeDataFile(QDir(m_dir.path()).filePath(QStringLiteral("mwords.dat")),
                                  mainWords);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

const QDate kDay(2026, 12, 19);

} // namespace

// The word of the day through the main window: its start, its replay, its
// result kept off the honour board, and its result shared without a word.
class TestDaily : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void startsTheDaysWordAtOnce_data();
    void startsTheDaysWordAtOnce();
    void everyDayOfACycleAnotherDeliveredWord();
    void endsARunningGameAsNewGameDoes_data();
    void endsARunningGameAsNewGameDoes();
    void secondStartOfADateIsAReplay_data();
    void secondStartOfADateIsAReplay();
    void replayOfAnEarlierRunFromTheHistory();
    void neverReachesTheHonourBoard();
    void shareCopiesTheResultWithoutAWord();
    void withoutAListTellsAndKeepsTheGame();

private:
    // A window, on a folder of the player's own with the delivered copies
    // elsewhere, shown on `day`.
    static void prepare(MainWindow &w, const QDate &day)
    {
        w.setToday([day] { return day; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
};

void TestDaily::startsTheDaysWordAtOnce_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("button") << false << 0;
    QTest::newRow("F6") << true << 0;
    QTest::newRow("button, the next day") << false << 1;
    QTest::newRow("F6, the day before") << true << -1;
}

void TestDaily::startsTheDaysWordAtOnce()
{
    QFETCH(bool, byKey);
    QFETCH(int, dayOffset);
    const QDate day = kDay.addDays(dayOffset);
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered(kDelivered);
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, day);

    if (byKey)
        QTest::keyClick(&w, Qt::Key_F6);
    else
        click(button(&w, QStringLiteral("Daily")));

    // The rule's word for the date, from the delivered list.
    const QString word = DailyWord::wordOf(day, kDelivered);
    QVERIFY(kDelivered.contains(word));
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), word.toUpper());
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Слово дня %1. Ваш ход...").arg(day.toString("dd.MM.yyyy")));
    // The medium level's rules against the strong computer, without a
    // countdown: the player moves first.
    const Game &game = w.game();
    QVERIFY(game.state().gameOn);
    QCOMPARE(game.state().level, Level::Medium);
    QCOMPARE(game.state().strength, Strength::Strong);
    QCOMPARE(game.state().timeLimit, 0.0);
    QVERIFY(!label(&w, QStringLiteral("BTime"))->isVisible());
    QVERIFY(!find<QTimer>(&w, QStringLiteral("Timer"))->isActive());
    QVERIFY(entries(list(&w, QStringLiteral("List2"))).isEmpty());
    QCOMPARE(game.dailyDate(), day);
    QVERIFY(!game.dailyReplay());
    QVERIFY(!w.newGameDialog());
    // The keyboard is in the word box, ready for the first word.
    QVERIFY(edit(&w, QStringLiteral("myword"))->hasFocus());
}

void TestDaily::everyDayOfACycleAnotherDeliveredWord()
{
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered(kDelivered);
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    QDate day = DailyWord::epoch().addDays(3 * 700); // the first day of a cycle of three
    prepare(w, day);
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        w.setToday([day] { return day; });
        click(button(&w, QStringLiteral("Daily")));
        shown << label(&w, QStringLiteral("MainWord"))->text().toLower();
        day = day.addDays(1);
    }
    shown.sort();
    QStringList all = kDelivered;
    all.sort();
    QCOMPARE(shown, all);
}

void TestDaily::endsARunningGameAsNewGameDoes_data()
{
    QTest::addColumn<bool>("dialogOpen");
    QTest::newRow("a game running") << false;
    QTest::newRow("the new-game dialog open") << true;
}

void TestDaily::endsARunningGameAsNewGameDoes()
{
    QFETCH(bool, dialogOpen);
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered({"сковорода"});
    BoxDriver boxes;
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    say(w, QStringLiteral("слово"));
    QCOMPARE(entries(list(&w, QStringLiteral("List2"))), QStringList{"колос"});
    click(button(&w, QStringLiteral("Review")));
    QVERIFY(w.reviewWindow());
    if (dialogOpen)
        click(button(&w, QStringLiteral("NewGame")));

    click(button(&w, QStringLiteral("Daily")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w.newGameDialog());
    QVERIFY(entries(list(&w, QStringLiteral("List1"))).isEmpty());
    QVERIFY(entries(list(&w, QStringLiteral("List2"))).isEmpty());
    QCOMPARE(label(&w, QStringLiteral("Score1"))->text(), QStringLiteral("Очки: 0"));
    QCOMPARE(label(&w, QStringLiteral("Score2"))->text(), QStringLiteral("Очки: 0"));
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("СКОВОРОДА"));
    // The easy game's countdown is gone with it.
    QVERIFY(!label(&w, QStringLiteral("BTime"))->isVisible());
    QCOMPARE(w.game().state().timeLimit, 0.0);
    // The review follows the new game; the old one's words are free again.
    QCOMPARE(label(w.reviewWindow(), QStringLiteral("ReviewMainWord"))->text(),
             QStringLiteral("СКОВОРОДА"));
    say(w, QStringLiteral("корова"));
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{"корова"});
    QVERIFY(boxes.seen.isEmpty());
}

void TestDaily::secondStartOfADateIsAReplay_data()
{
    QTest::addColumn<bool>("finishFirst");
    QTest::addColumn<bool>("countedBefore");
    QTest::addColumn<bool>("firstIsReplay");
    QTest::addColumn<bool>("secondIsReplay");
    QTest::newRow("first played to its end") << true << false << false << true;
    QTest::newRow("first cut short: it never counted") << false << false << false << false;
    QTest::newRow("counted in an earlier run") << true << true << true << true;
}

void TestDaily::secondStartOfADateIsAReplay()
{
    QFETCH(bool, finishFirst);
    QFETCH(bool, countedBefore);
    QFETCH(bool, firstIsReplay);
    QFETCH(bool, secondIsReplay);
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered({"сковорода"});
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    QList<QDate> asked;
    w.setDailyCounted([&](const QDate &date) {
        asked << date;
        return countedBefore;
    });
    prepare(w, kDay);
    const QString first = QStringLiteral("Слово дня 19.12.2026. Ваш ход...");
    const QString replay = QStringLiteral("Повтор слова дня 19.12.2026. Ваш ход...");

    click(button(&w, QStringLiteral("Daily")));
    QCOMPARE(w.game().dailyReplay(), firstIsReplay);
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), firstIsReplay ? replay : first);
    say(w, QStringLiteral("корова"));
    if (finishFirst)
        click(button(&w, QStringLiteral("Finish")));
    click(button(&w, QStringLiteral("Daily")));
    QCOMPARE(w.game().dailyReplay(), secondIsReplay);
    QCOMPARE(w.game().dailyDate(), kDay);
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(), secondIsReplay ? replay : first);
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("СКОВОРОДА"));
    QVERIFY(!asked.isEmpty() && asked.first() == kDay);

    // Another date is a first game again.
    w.setToday([] { return kDay.addDays(1); });
    if (!countedBefore) {
        click(button(&w, QStringLiteral("Daily")));
        QVERIFY(!w.game().dailyReplay());
    }

    // An ordinary game afterwards belongs to no date.
    startGame(w, 1, QStringLiteral("кронслов"));
    QVERIFY(!w.game().dailyDate().isValid());
    QVERIFY(!w.game().dailyReplay());
}

void TestDaily::replayOfAnEarlierRunFromTheHistory()
{
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered({"сковорода"});
    {
        // An earlier run: the day's game played out, then a replay.
        MainWindow w(GameFolders{folder.path(), delivered.path()});
        prepare(w, kDay);
        click(button(&w, QStringLiteral("Daily")));
        QVERIFY(!w.game().dailyReplay());
        say(w, QStringLiteral("корова"));
        click(button(&w, QStringLiteral("Finish")));
        click(button(&w, QStringLiteral("Daily")));
        QVERIFY(w.game().dailyReplay());
        click(button(&w, QStringLiteral("Finish")));
        w.historyListener().waitForWrites();
    }
    // This run knows of it only through the history: its first start is a replay.
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    click(button(&w, QStringLiteral("Daily")));
    QVERIFY(w.game().dailyReplay());
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Повтор слова дня 19.12.2026. Ваш ход..."));
    click(button(&w, QStringLiteral("Finish")));
    w.historyListener().waitForWrites();

    // Three daily games kept, one of them counted: one day.
    const QList<StoredGame> games = HistoryStore(folder.path()).games();
    QCOMPARE(games.size(), 3);
    int replays = 0;
    for (const StoredGame &g : games) {
        QCOMPARE(g.game.dailyDate, kDay);
        replays += g.game.dailyReplay ? 1 : 0;
    }
    QCOMPARE(replays, 2);
    const HistoryStats stats = HistoryStats::of(games, kDay);
    QCOMPARE(stats.daily.days, 1);
}

void TestDaily::neverReachesTheHonourBoard()
{
    // A board that any result enters: an ordinary game would ask for a name.
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(-100));
    DeliveredFolder delivered({"сковорода"});
    BoxDriver boxes;
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    const QByteArray board = folder.bytes(QStringLiteral("records.dat"));

    click(button(&w, QStringLiteral("Daily")));
    say(w, QStringLiteral("корова"));
    click(button(&w, QStringLiteral("Finish")));
    QVERIFY(!w.game().state().gameOn);
    UiTest::drainPostedEvents(); // a box left for after the call would be answered by now
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(!w.honourBoardWindow());
    QCOMPARE(folder.bytes(QStringLiteral("records.dat")), board);
}

void TestDaily::shareCopiesTheResultWithoutAWord()
{
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered({"сковорода"});
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    QGuiApplication::clipboard()->clear();

    click(button(&w, QStringLiteral("Daily")));
    click(button(&w, QStringLiteral("Review")));
    QVERIFY(QTest::qWaitForWindowExposed(w.reviewWindow()));
    // Nothing to share while the game runs.
    QVERIFY(!button(w.reviewWindow(), QStringLiteral("Share"))->isVisible());

    // корова and сок for the player; вода and сода in answer, then коса,
    // ров, рак and док when the player finishes.
    say(w, QStringLiteral("корова"));
    say(w, QStringLiteral("сок"));
    // A hint, which the share tells; the day's game is never on the board,
    // so no box says it would leave it.
    click(button(&w, QStringLiteral("Hint")));
    QCOMPARE(w.game().hintsTaken(), 1);
    click(button(&w, QStringLiteral("Finish")));
    QAbstractButton *share = button(w.reviewWindow(), QStringLiteral("Share"));
    QVERIFY(share->isVisible());
    QCOMPARE(share->text(), QStringLiteral("Поделиться"));
    // Shared after the board was cleared for a new game, it still tells the day's.
    click(button(&w, QStringLiteral("NewGame")));
    click(share);

    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text,
             QStringLiteral("Кронслов · слово дня 19.12.2026 · я 9 : 21 компьютер · мои "
                            "слова: 2 из 8, самое длинное — 6 букв · ранг: Эрудит · подсказок: 1"));
    // None of the words the main word makes, nor the main word itself.
    const GameReview review = w.game().review();
    QCOMPARE(review.words.size(), 8);
    QVERIFY(!text.contains(QStringLiteral("сковорода"), Qt::CaseInsensitive));
    for (const SaidWord &word : review.words)
        QVERIFY2(!text.contains(word.text, Qt::CaseInsensitive), qPrintable(word.text));
    QVERIFY(label(w.reviewWindow(), QStringLiteral("Shared"))->isVisible());

    // An ordinary game has nothing to share.
    click(button(w.newGameDialog(), QStringLiteral("Cancel")));
    startGame(w, 1, QStringLiteral("кронслов"));
    click(button(&w, QStringLiteral("Finish")));
    QVERIFY(!button(w.reviewWindow(), QStringLiteral("Share"))->isVisible());
}

void TestDaily::withoutAListTellsAndKeepsTheGame()
{
    GameFolder folder(dictionary(), kPlayersMainWords, GameFolder::boardOf(100));
    DeliveredFolder delivered({});
    BoxDriver boxes;
    MainWindow w(GameFolders{folder.path(), delivered.path()});
    prepare(w, kDay);
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("слово"));

    click(button(&w, QStringLiteral("Daily")));
    QTRY_COMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen.first().text.contains(QStringLiteral("mwords.dat")),
             qPrintable(boxes.seen.first().text));
    // The game goes on as it was.
    QVERIFY(w.game().state().gameOn);
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), QStringLiteral("КРОНСЛОВ"));
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{"слово"});
    QVERIFY(!w.game().dailyDate().isValid());
}

KRONSLOV_UI_TEST_MAIN(TestDaily, 800, 600, 96)
#include "tst_daily.moc"
