// The dictionary read, the hard level scored and an own word's removal on
// threads of their own: the game must answer exactly as with everything done
// on its own thread, and a hard start that comes too early waits without
// blocking.
#include "CountsCache.h"
#include "DataFile.h"
#include "DictionaryFile.h"
#include "FixtureFiles.h"
#include "Game.h"
#include "GameResult.h"
#include "HardLevelCounts.h"
#include "LetterFit.h"
#include "MemoryFiles.h"
#include "RecordingDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <optional>

namespace {

// A copy of the delivered files in a folder of its own, for the cases whose
// work ends in a file: the counts' cache written or read, a removal's rewrite.
struct DeliveredFolder {
    QTemporaryDir dir;
    DeliveredFolder()
    {
        for (const char *name : {"words.dat", "mwords.dat"})
            QFile::copy(QStringLiteral(KRONSLOV_DATA_DIR "/") + name, dir.filePath(name));
    }
    QString path() const { return dir.path(); }
};

// The same delivered files in memory, for what is about the threads alone.
std::unique_ptr<MemoryFiles> deliveredInMemory()
{
    auto files = std::make_unique<MemoryFiles>();
    for (const char *name : {"words.dat", "mwords.dat"}) {
        QFile file(QStringLiteral(KRONSLOV_DATA_DIR "/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            files->setBytes(QLatin1String(name), file.readAll());
    }
    return files;
}

// No folder: the game's files are the ones given to it.
GameFolders inMemory()
{
    return {QStringLiteral("/nonexistent/kronslov-game-in-memory"), {}, false};
}

qint64 recount(Dictionary &d, const QString &mainWord)
{
    qint64 count = 0;
    for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
        for (qsizetype i = 1; i <= d.wordCount(length); ++i)
            count += LetterFit::fits(mainWord, d.words(i, length));
    }
    return count;
}

// Every seventh main word's kept score against a count from scratch.
void countedAsARecountWould(Game &game, const QStringList &entries)
{
    for (qsizetype k = 0; k < entries.size(); k += 7) {
        QCOMPARE(game.hardLevelCounts().count(entries.at(k)),
                 std::optional(recount(game.dictionary(), entries.at(k))));
    }
}

StartOutcome startHard(Game &game)
{
    game.askForNewGame();
    return game.start(NewGameSettings{Level::Hard});
}

// The news of the threads as the main window gets it: queued to this thread.
// Qt's event queue locks with futexes that ThreadSanitizer cannot see, so the
// event made on a worker and deleted here would look like a race; the mutex,
// taken on both sides, shows it the hand-over. The queued call captures
// nothing: a capture is read before its body can take the mutex, and that
// read would be reported ("As if synchronized via sleep", one run in a few
// on a loaded two-core machine).
std::mutex &handOver()
{
    static std::mutex instance;
    return instance;
}

struct Background {
    QObject receiver;
    std::atomic<int> calls{0};
    // News never taken is deleted with the receiver, after this.
    ~Background() { const std::lock_guard<std::mutex> last(handOver()); }
    std::function<void()> notifier()
    {
        return [this] {
            ++calls;
            const std::lock_guard<std::mutex> posting(handOver());
            QMetaObject::invokeMethod(
                &receiver, [] { const std::lock_guard<std::mutex> taken(handOver()); },
                Qt::QueuedConnection);
        };
    }
};

// Hands over what the threads finished until `done` holds.
template <typename Done>
bool finishUntil(Game &game, Done done, Game::BackgroundProgress *seen = nullptr)
{
    for (int i = 0; i < 3000 && !done(); ++i) {
        QCoreApplication::processEvents();
        const Game::BackgroundProgress p = game.finishBackgroundWork();
        if (seen) {
            seen->loaded |= p.loaded;
            seen->startFinished |= p.startFinished;
            seen->startRefused |= p.startRefused;
        }
        if (!done())
            QTest::qSleep(5);
    }
    return done();
}

} // namespace

class TestBackgroundLoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cacheHome;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", m_cacheHome.path().toUtf8());
    }

    // With and without the cache file of an earlier run.
    void earlyHardStartWaitsThenChoosesAsOnOneThread_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("no cache file") << false;
        QTest::newRow("cache file") << true;
    }
    void earlyHardStartWaitsThenChoosesAsOnOneThread()
    {
        QFETCH(bool, withFile);
        DeliveredFolder folder;
        RecordingDisplay plain;
        Game reference(plain, folder.path());
        QVERIFY(reference.load().ok);
        if (!withFile)
            QFile::remove(reference.countsCachePath());
        QCOMPARE(startHard(reference), StartOutcome::Started);
        QVERIFY(reference.computerMove());
        if (!withFile)
            QFile::remove(reference.countsCachePath());

        RecordingDisplay display;
        Background background;
        Game game(display, folder.path());
        game.loadInBackground(background.notifier());
        QVERIFY(game.state().soundOn);
        QVERIFY(!game.state().gameOn);
        // The start comes before anything is ready: the cue, then the wait.
        QCOMPARE(startHard(game), StartOutcome::Waiting);
        QVERIFY(game.isStartWaiting());
        QCOMPARE(display.cues, QList<Cue>{Cue::NewGame});
        QCOMPARE(display.status, QStringLiteral("Выбираю слово..."));
        QCOMPARE(display.statusKind, StatusKind::Choosing);
        QVERIFY(!game.state().gameOn);
        QVERIFY(!display.openingScheduled);

        Game::BackgroundProgress seen;
        QVERIFY(finishUntil(
            game, [&] { return !game.isStartWaiting(); }, &seen));
        QVERIFY(seen.loaded);
        QVERIFY(seen.startFinished);
        QVERIFY(!seen.startRefused);
        QCOMPARE(display.mainWord, plain.mainWord);
        QVERIFY(game.state().gameOn);
        QCOMPARE(display.status, QStringLiteral("Ваш ход..."));
        QVERIFY(display.ticking);
        QVERIFY(display.openingScheduled);
        QVERIFY(game.computerMove());
        QCOMPARE(display.computerWords, plain.computerWords);
        QVERIFY(background.calls >= 2);
        QVERIFY(QFile::exists(game.countsCachePath()));

        // A later start in the same run is made at once.
        QCOMPARE(startHard(game), StartOutcome::Started);
        QCOMPARE(display.mainWord, plain.mainWord);
    }

    // The first move needs the dictionary: it waits for the load, then
    // answers as a game loaded on its own thread.
    void movesWaitForTheLoad()
    {
        RecordingDisplay plain, display;
        Game reference(plain, inMemory(), deliveredInMemory());
        QVERIFY(reference.load().ok);
        Background background;
        Game game(display, inMemory(), deliveredInMemory());
        game.loadInBackground(background.notifier());
        for (Game *g : {&reference, &game}) {
            g->askForNewGame();
            // The first asks to store the new main word, and is answered Yes.
            StartOutcome outcome = g->start(NewGameSettings{
                Level::Easy, Strength::Strong, QStringLiteral("0"), QStringLiteral("переправа")});
            if (outcome == StartOutcome::NeedsConfirmation)
                outcome = g->confirmMainWord();
            QCOMPARE(outcome, StartOutcome::Started);
            for (const QString &w : {QStringLiteral("парта"), QStringLiteral("перо")})
                g->say(w);
        }
        QCOMPARE(display.playerWords, plain.playerWords);
        QCOMPARE(display.computerWords, plain.computerWords);
        QCOMPARE(game.dictionary().totalCount(), reference.dictionary().totalCount());
    }

    // Words added while the scores are being made on a copy of the
    // dictionary count as they would in a recount, and the file follows.
    void wordsAddedWhileScoring()
    {
        DeliveredFolder folder;
        RecordingDisplay display;
        Background background;
        Game game(display, folder.path());
        game.loadInBackground(background.notifier());
        QFile::remove(game.countsCachePath());
        const QStringList added = {QStringLiteral("аб"), QStringLiteral("отара"),
                                   QStringLiteral("ор"), QStringLiteral("сорт"),
                                   QStringLiteral("ааааааааааа")};
        for (const QString &w : added) {
            game.answerYes(w); // the first waits for the load
        }
        QCOMPARE(startHard(game), StartOutcome::Waiting);
        QVERIFY(finishUntil(game, [&] { return !game.isStartWaiting(); }));
        const QStringList entries =
            DataFile::readItems(folder.dir.filePath(QStringLiteral("mwords.dat"))).items;
        countedAsARecountWould(game, entries);
        if (QTest::currentTestFailed())
            return;

        // The next run reads the added words back and finds the file fits them.
        RecordingDisplay next;
        Game later(next, folder.path());
        QVERIFY(later.load().ok);
        QTRY_VERIFY(
            CountsCache::read(game.countsCachePath(),
                              {later.dictionary().contentKey(), CountsCache::entriesKey(entries)},
                              entries.size())
                .has_value());
    }

    // A word taken back while the scores are made counts down as a recount.
    void wordTakenBackWhileScoring()
    {
        RecordingDisplay display;
        Background background;
        std::unique_ptr<MemoryFiles> files = deliveredInMemory(); // no counts kept from before
        const QStringList entries =
            DataFile::parseItems(files->bytes(QStringLiteral("mwords.dat")));
        Game game(display, inMemory(), std::move(files));
        game.loadInBackground(background.notifier());
        const QString word = game.dictionary().words(1, 3); // the load is waited for
        game.forgetWord(word);
        QVERIFY(!game.dictionary().contains(word));
        QCOMPARE(startHard(game), StartOutcome::Waiting);
        QVERIFY(finishUntil(game, [&] { return !game.isStartWaiting(); }));
        countedAsARecountWould(game, entries);
    }

    // NewGame while a hard start waits gives it up: no game starts later.
    void newGameGivesUpAWaitingStart()
    {
        RecordingDisplay display;
        Background background;
        Game game(display, inMemory(), deliveredInMemory());
        game.loadInBackground(background.notifier());
        QCOMPARE(startHard(game), StartOutcome::Waiting);
        game.askForNewGame(false); // New Game again, the dialog still open
        QVERIFY(!game.isStartWaiting());
        Game::BackgroundProgress seen;
        QVERIFY(finishUntil(
            game, [&] { return game.isLoaded() && background.calls >= 2; }, &seen));
        QVERIFY(finishUntil(
            game, [&] { return game.hardLevelCounts().size() > 0; }, &seen));
        QVERIFY(!seen.startFinished);
        QVERIFY(!game.state().gameOn);
        QVERIFY(!display.openingScheduled);
    }

    // After a game of the word of the day, a hard start that waits for its
    // counts is an ordinary game: it carries no date, so that it counts for
    // the honour board and not as the day's.
    void waitingHardStartAfterADailyGameIsNoDailyGame()
    {
        RecordingDisplay display;
        Background background;
        Game game(display, inMemory(), deliveredInMemory()); // no counts kept from before
        struct Ends : GameEndListener {
            QList<GameResult> results;
            void gameEnded(const GameResult &r) override { results << r; }
        } ends;
        game.addGameEndListener(&ends);
        game.loadInBackground(background.notifier());
        NewGameSettings daily{Level::Medium};
        daily.mainWord = QStringLiteral("кронслов");
        daily.dailyDate = QDate(2026, 3, 8);
        game.askForNewGame();
        QCOMPARE(game.start(daily), StartOutcome::Started);
        game.finish(); // waits for the load; the counts start now
        QCOMPARE(ends.results.size(), 1);
        QCOMPARE(ends.results[0].dailyDate, QDate(2026, 3, 8));
        if (startHard(game) != StartOutcome::Waiting)
            QSKIP("the counts were there before the hard start");
        QVERIFY(finishUntil(game, [&] { return !game.isStartWaiting(); }));
        QVERIFY(game.state().gameOn);
        game.finish();
        QCOMPARE(ends.results.size(), 2);
        QCOMPARE(ends.results[1].level, Level::Hard);
        QVERIFY(!ends.results[1].isDaily());
        QVERIFY(!ends.results[1].dailyReplay);
    }

    // Problems of the files come out as they do on one thread.
    void missingFiles()
    {
        QTemporaryDir dir;
        RecordingDisplay display;
        Background background;
        Game game(display, dir.path());
        game.loadInBackground(background.notifier());
        QVERIFY(!game.loadResult().ok);
        QVERIFY(game.loadResult().error.contains(QStringLiteral("words.dat")));
        QCOMPARE(startHard(game), StartOutcome::Waiting);
        Game::BackgroundProgress seen;
        QVERIFY(finishUntil(
            game, [&] { return !game.isStartWaiting(); }, &seen));
        QVERIFY(seen.startRefused);
        QCOMPARE(display.messages.size(), 1);
        QVERIFY(display.messages.first().contains(QStringLiteral("mwords.dat")));
        QVERIFY(!game.state().gameOn);
    }

    // A word the player added, taken out of words.dat on the removal's
    // thread: the pump hands it over and the game forgets it, after the load
    // when the removal is begun before the load is in. A game that ends
    // while the removal runs waits for it, and the file is written whole.
    void ownWordRemovedInTheBackground_data()
    {
        QTest::addColumn<bool>("afterTheLoad");
        QTest::addColumn<bool>("gameEnds");
        QTest::newRow("after the load") << true << false;
        QTest::newRow("during the load") << false << false;
        QTest::newRow("the game ends") << true << true;
    }
    void ownWordRemovedInTheBackground()
    {
        QFETCH(bool, afterTheLoad);
        QFETCH(bool, gameEnds);
        const QString word = QStringLiteral("кронслов");
        DeliveredFolder delivered;
        QTemporaryDir play;
        const QString wordsPath = play.filePath(QStringLiteral("words.dat"));
        for (const char *name : {"words.dat", "mwords.dat"})
            QVERIFY(QFile::copy(delivered.dir.filePath(QLatin1String(name)), play.filePath(name)));
        const QByteArray deliveredBytes = DataFile::readFile(wordsPath).bytes;
        {
            Dictionary d;
            QVERIFY(DictionaryFile::load(d, wordsPath).ok);
            QVERIFY(!d.contains(word));
            QVERIFY(DictionaryFile::append(d, wordsPath, word).ok);
        }
        {
            RecordingDisplay display;
            Background background;
            Game game(display, GameFolders{play.path(), delivered.path(), false});
            game.loadInBackground(background.notifier());
            if (afterTheLoad)
                QVERIFY(game.dictionary().contains(word));
            QVERIFY(game.beginOwnWordRemoval(Game::OwnFile::Words, word).started);
            QVERIFY(game.isRemovingOwnWord());
            QCOMPARE(game.wordBeingRemoved(Game::OwnFile::Words), word);
            QVERIFY(game.wordBeingRemoved(Game::OwnFile::MainWords).isEmpty());
            if (!gameEnds) {
                std::optional<Game::OwnWordRemoval> removal;
                QVERIFY(finishUntil(game, [&] {
                    if (!removal)
                        removal = game.finishBackgroundWork().removal;
                    return removal.has_value();
                }));
                QVERIFY(game.isLoaded());
                QVERIFY(!game.isRemovingOwnWord());
                QVERIFY2(removal->result.ok, qPrintable(removal->result.error));
                QCOMPARE(removal->word, word);
                QCOMPARE(removal->result.removed, 1);
                QVERIFY(removal->remaining.ok);
                QVERIFY(removal->remaining.words.isEmpty());
                QVERIFY(!game.dictionary().contains(word));
            }
        }
        QCOMPARE(DataFile::readFile(wordsPath).bytes, deliveredBytes);
    }

    // The game may end while its threads still work.
    void endsWhileWorking()
    {
        for (int i = 0; i < 5; ++i) {
            RecordingDisplay display;
            Background background;
            Game game(display, inMemory(), deliveredInMemory());
            game.loadInBackground(background.notifier());
            if (i % 2)
                game.dictionary(); // scoring has begun
        }
    }
};

QTEST_GUILESS_MAIN(TestBackgroundLoad)
#include "tst_background_load.moc"
