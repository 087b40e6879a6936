// A game of the word of the day through the core: the day's word by the
// medium level's rules, its date and replay on the game-end event, and no
// place on the honour board.
#include "CountedDays.h"
#include "DailyArchive.h"
#include "DailyWord.h"
#include "GameFixture.h"
#include "HonourBoardListener.h"

#include <QTest>

namespace {

const QDate kDay(2026, 12, 19);

NewGameSettings daily(const QString &word, bool replay)
{
    NewGameSettings settings;
    settings.level = Level::Medium;
    settings.strength = Strength::Strong;
    settings.mainWord = word;
    settings.dailyDate = kDay;
    settings.dailyReplay = replay;
    return settings;
}

} // namespace

class TestDailyGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resultCarriesTheDay_data();
    void resultCarriesTheDay();
    void neverOnTheHonourBoard();
    void emptyWordStartsNothing();
    void theDaysStartDecidesEverything_data();
    void theDaysStartDecidesEverything();
    void noWordKeepsTheGameRunning();
    void aGameAfterTheDaysBelongsToNoDay_data();
    void aGameAfterTheDaysBelongsToNoDay();
    void archiveDates_data();
    void archiveDates();
    void anArchiveDateIsPlayedByTheDaysRules_data();
    void anArchiveDateIsPlayedByTheDaysRules();
    void theArchiveRefusesWhatItDoesNotHold_data();
    void theArchiveRefusesWhatItDoesNotHold();
};

void TestDailyGame::resultCarriesTheDay_data()
{
    QTest::addColumn<bool>("replay");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<QString>("status");
    QTest::newRow("first game, finished") << false << false << "Слово дня 19.12.2026. Ваш ход...";
    QTest::newRow("replay, finished") << true << false << "Повтор слова дня 19.12.2026. Ваш ход...";
    QTest::newRow("first game, cut short") << false << true << "Слово дня 19.12.2026. Ваш ход...";
}

void TestDailyGame::resultCarriesTheDay()
{
    QFETCH(bool, replay);
    QFETCH(bool, cutShort);
    QFETCH(QString, status);
    // mwords.dat holds another word: the day's word is the one given.
    GameFixture f({QStringLiteral("порт"), QStringLiteral("сорт"), QStringLiteral("тир")},
                  {QStringLiteral("кронслов")});
    QVERIFY(f.ready());
    f.resetRecording();
    QCOMPARE(f.game->start(daily(QStringLiteral("спорт"), replay)), StartOutcome::Started);
    QCOMPARE(f.display.mainWord, QStringLiteral("СПОРТ"));
    QCOMPARE(f.display.status, status);
    QCOMPARE(f.display.cues, QList<Cue>{Cue::NewGame});
    QVERIFY(f.display.messages.isEmpty());
    QCOMPARE(f.game->state().level, Level::Medium);
    f.say(QStringLiteral("порт")); // the computer answers сорт

    if (cutShort)
        f.start(Level::Easy, QStringLiteral("кронслов"));
    else
        f.game->finish();
    QCOMPARE(f.results.size(), 1);
    const GameResult &result = f.results.first();
    QCOMPARE(result.dailyDate, kDay);
    QCOMPARE(result.dailyReplay, replay);
    QVERIFY(result.isDaily());
    QCOMPARE(result.cutShort(), cutShort);
    QCOMPARE(result.level, Level::Medium);
    QCOMPARE(result.mainWord, QStringLiteral("СПОРТ"));
    QCOMPARE(result.playerScore, 4);

    // The next game, an ordinary one, belongs to no day.
    if (!cutShort)
        f.start(Level::Easy, QStringLiteral("кронслов"));
    f.game->finish();
    QCOMPARE(f.results.size(), 2);
    QVERIFY(!f.results.last().isDaily());
    QVERIFY(!f.results.last().dailyReplay);
}

void TestDailyGame::neverOnTheHonourBoard()
{
    // On disk: the honour board writes records.dat in the game's folder.
    DiskGameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
    QVERIFY(f.ready());
    QList<RecordStep::Outcome> reported;
    HonourBoardListener board(f.game->folders(),
                              [&](const RecordStep::Outcome &outcome) { reported << outcome; });
    f.game->addGameEndListener(&board);
    // Won 3 to 0 on an empty board: an ordinary game would be a record.
    QCOMPARE(f.game->start(daily(QStringLiteral("порт"), false)), StartOutcome::Started);
    f.say(QStringLiteral("рот"));
    f.game->pass();
    QVERIFY(!f.game->state().gameOn);
    QVERIFY(reported.isEmpty());
    QVERIFY(!board.waitingForName());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("records.dat"))));

    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
    f.say(QStringLiteral("рот"));
    f.game->pass();
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.first().kind, RecordStep::Outcome::Kind::NeedsName);
}

void TestDailyGame::emptyWordStartsNothing()
{
    GameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
    QVERIFY(f.ready());
    QCOMPARE(f.game->start(daily(QString(), false)), StartOutcome::Refused);
    QVERIFY(!f.game->state().gameOn);
    QVERIFY(!f.game->dailyDate().isValid());
}

// The day's start through the core, with this run's days and the history's
// answer for earlier runs together (CountedDays): the word of the list, the
// level and strength of the rule, a replay once the date has counted.
void TestDailyGame::theDaysStartDecidesEverything_data()
{
    QTest::addColumn<bool>("countedBefore");
    QTest::addColumn<bool>("finishFirst");
    QTest::addColumn<bool>("secondIsReplay");
    QTest::newRow("first played out") << false << true << true;
    QTest::newRow("first cut short") << false << false << false;
    QTest::newRow("counted in an earlier run") << true << false << true;
}

void TestDailyGame::theDaysStartDecidesEverything()
{
    QFETCH(bool, countedBefore);
    QFETCH(bool, finishFirst);
    QFETCH(bool, secondIsReplay);
    const QStringList mainWords = {QStringLiteral("порт"), QStringLiteral("сорт"),
                                   QStringLiteral("спорт")};
    GameFixture f({QStringLiteral("порт"), QStringLiteral("рот"), QStringLiteral("от")}, mainWords);
    QVERIFY(f.ready());
    QList<QDate> asked;
    CountedDays days([&](const QDate &date) {
        asked << date;
        return countedBefore && date == kDay;
    });
    f.game->addGameEndListener(&days);
    // Settings of an ordinary game before: the day's rule sets its own.
    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("5"), Strength::Weak),
             StartOutcome::Started);
    f.resetRecording();

    QCOMPARE(f.game->startDaily(kDay, days), StartOutcome::Started);
    const QString word = DailyWord::wordOf(kDay, mainWords).toUpper();
    QCOMPARE(f.display.mainWord, word);
    QCOMPARE(f.game->state().level, Level::Medium);
    QCOMPARE(f.game->state().strength, Strength::Strong);
    QCOMPARE(f.game->state().timeLimit, 0.0);
    QCOMPARE(f.game->dailyDate(), kDay);
    QCOMPARE(f.game->dailyReplay(), countedBefore);
    QCOMPARE(asked, QList<QDate>{kDay});
    QCOMPARE(f.results.size(), 1); // the easy game, cut short
    if (finishFirst)
        f.game->finish();

    QCOMPARE(f.game->startDaily(kDay, days), StartOutcome::Started);
    QCOMPARE(f.game->dailyReplay(), secondIsReplay);
    // Another date is counted by its own games alone.
    QCOMPARE(f.game->startDaily(kDay.addDays(1), days), StartOutcome::Started);
    QVERIFY(!f.game->dailyReplay());
    QCOMPARE(f.game->dailyDate(), kDay.addDays(1));
}

void TestDailyGame::noWordKeepsTheGameRunning()
{
    GameFixture f({QStringLiteral("порт"), QStringLiteral("рот")}, {QStringLiteral("порт")});
    QVERIFY(f.ready());
    CountedDays days;
    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
    f.say(QStringLiteral("рот"));
    // Without delivered copies the play folder's list is the delivered one:
    // now blank lines only.
    f.writeLines(QStringLiteral("mwords.dat"), {QString(), QString()});
    f.resetRecording();
    QCOMPARE(f.game->startDaily(kDay, days), StartOutcome::Refused);
    QCOMPARE(f.display.log, QStringList{QStringLiteral("message Слово дня выбрать не из чего: "
                                                       "список главных слов пуст.")});
    QVERIFY(f.game->state().gameOn);
    QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ"));
    QVERIFY(!f.game->dailyDate().isValid());
    QVERIFY(f.results.isEmpty());
}

// Every way the next game starts leaves the day behind: the easy start that
// asks about its new main word and the hard start that waits included.
void TestDailyGame::aGameAfterTheDaysBelongsToNoDay_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mainWord");
    QTest::newRow("easy, a word of the list") << int(Level::Easy) << "порт";
    QTest::newRow("easy, a new word confirmed") << int(Level::Easy) << "топор";
    QTest::newRow("medium") << int(Level::Medium) << "";
    QTest::newRow("hard") << int(Level::Hard) << "";
}

void TestDailyGame::aGameAfterTheDaysBelongsToNoDay()
{
    QFETCH(int, level);
    QFETCH(QString, mainWord);
    GameFixture f({QStringLiteral("порт"), QStringLiteral("рот"), QStringLiteral("от")},
                  {QStringLiteral("порт")});
    QVERIFY(f.ready());
    QCOMPARE(f.game->start(daily(QStringLiteral("спорт"), false)), StartOutcome::Started);
    f.game->finish();
    QVERIFY(f.results.last().isDaily());
    f.display.answers.enqueue(true);
    QCOMPARE(f.start(static_cast<Level>(level), mainWord), StartOutcome::Started);
    QVERIFY(!f.game->dailyDate().isValid());
    f.game->finish();
    QCOMPARE(f.results.size(), 2);
    QVERIFY(!f.results.last().isDaily());
    QVERIFY(!f.results.last().dailyReplay);
}

// The archive holds every date from the rule's first day to yesterday,
// newest first: never today, whose game is the day's own, nor a later day.
void TestDailyGame::archiveDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("newest");
    QTest::newRow("the first day: nothing yet") << QDate(2026, 1, 1) << 0 << QDate();
    QTest::newRow("before the first day") << QDate(2025, 6, 1) << 0 << QDate();
    QTest::newRow("the second day") << QDate(2026, 1, 2) << 1 << QDate(2026, 1, 1);
    QTest::newRow("a year on, a leap day crossed")
        << QDate(2029, 1, 1) << 365 * 3 + 1 << QDate(2028, 12, 31);
    QTest::newRow("today") << kDay << 352 << kDay.addDays(-1);
}

void TestDailyGame::archiveDates()
{
    QFETCH(QDate, today);
    QFETCH(int, count);
    QFETCH(QDate, newest);
    const QList<QDate> dates = DailyArchive::dates(today);
    QCOMPARE(dates.size(), count);
    if (count == 0)
        return;
    QCOMPARE(dates.first(), newest);
    QCOMPARE(dates.last(), QDate(2026, 1, 1));
    QCOMPARE(dates.last(), DailyArchive::firstDay());
    for (qsizetype i = 1; i < dates.size(); ++i)
        QCOMPARE(dates[i].daysTo(dates[i - 1]), 1);
    QVERIFY(!dates.contains(today));
    for (const QDate &d : dates)
        QVERIFY(DailyArchive::holds(d, today));
}

// An earlier date's word by the day's rule, whatever the last game's
// settings; marked as the archive's, never a replay even where the date
// has counted, and kept off the honour board as the day's game is.
void TestDailyGame::anArchiveDateIsPlayedByTheDaysRules_data()
{
    QTest::addColumn<int>("daysBack");
    QTest::addColumn<bool>("dayCounted");
    QTest::newRow("yesterday, never played") << 1 << false;
    QTest::newRow("a month back, counted on its day") << 30 << true;
    QTest::newRow("the first day") << int(DailyArchive::firstDay().daysTo(kDay)) << false;
}

void TestDailyGame::anArchiveDateIsPlayedByTheDaysRules()
{
    QFETCH(int, daysBack);
    QFETCH(bool, dayCounted);
    const QStringList mainWords = {QStringLiteral("порт"), QStringLiteral("сорт"),
                                   QStringLiteral("спорт")};
    DiskGameFixture f({QStringLiteral("порт"), QStringLiteral("рот"), QStringLiteral("от")},
                      mainWords);
    QVERIFY(f.ready());
    const QDate date = kDay.addDays(-daysBack);
    CountedDays days([&](const QDate &d) { return dayCounted && d == date; });
    f.game->addGameEndListener(&days);
    QList<RecordStep::Outcome> reported;
    HonourBoardListener board(f.game->folders(),
                              [&](const RecordStep::Outcome &outcome) { reported << outcome; });
    f.game->addGameEndListener(&board);
    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("5"), Strength::Weak),
             StartOutcome::Started);
    f.resetRecording();

    QCOMPARE(f.game->startArchived(date, kDay), StartOutcome::Started);
    QCOMPARE(f.display.mainWord, DailyWord::wordOf(date, mainWords).toUpper());
    QCOMPARE(f.display.status, QStringLiteral("Слово дня %1 из архива. Ваш ход...")
                                   .arg(date.toString(QStringLiteral("dd.MM.yyyy"))));
    QCOMPARE(f.game->state().level, Level::Medium);
    QCOMPARE(f.game->state().strength, Strength::Strong);
    QCOMPARE(f.game->state().timeLimit, 0.0);
    QCOMPARE(f.game->dailyDate(), date);
    QVERIFY(f.game->dailyArchive());
    QVERIFY(!f.game->dailyReplay());
    f.game->finish();

    const GameResult &result = f.results.last();
    QCOMPARE(result.dailyDate, date);
    QVERIFY(result.dailyArchive);
    QVERIFY(!result.dailyReplay);
    QVERIFY(!result.cutShort());
    QVERIFY(!result.countsForDay());
    // It counts for no day: the date is as counted as it was before.
    QVERIFY(!days.contains(date));
    QCOMPARE(days.counted(date), dayCounted);
    QVERIFY(reported.isEmpty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("records.dat"))));

    // The day's own game after it is the day's, not the archive's.
    QCOMPARE(f.game->startDaily(kDay, days), StartOutcome::Started);
    QVERIFY(!f.game->dailyArchive());
    f.game->finish();
    QVERIFY(f.results.last().countsForDay());
    QVERIFY(days.contains(kDay));
}

void TestDailyGame::theArchiveRefusesWhatItDoesNotHold_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("today") << kDay;
    QTest::newRow("tomorrow") << kDay.addDays(1);
    QTest::newRow("before the first day") << QDate(2025, 12, 31);
    QTest::newRow("no date") << QDate();
}

void TestDailyGame::theArchiveRefusesWhatItDoesNotHold()
{
    QFETCH(QDate, date);
    GameFixture f({QStringLiteral("порт"), QStringLiteral("рот")}, {QStringLiteral("порт")});
    QVERIFY(f.ready());
    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
    f.resetRecording();
    QCOMPARE(f.game->startArchived(date, kDay), StartOutcome::Refused);
    QCOMPARE(f.display.log, QStringList{QStringLiteral("message В архиве слова дня есть дни с "
                                                       "01.01.2026 по вчерашний.")});
    // Refused before anything is touched: the game runs on.
    QVERIFY(f.game->state().gameOn);
    QVERIFY(f.results.isEmpty());
}

QTEST_GUILESS_MAIN(TestDailyGame)
#include "tst_dailygame.moc"
