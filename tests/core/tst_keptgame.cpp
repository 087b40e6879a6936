// The running game kept after every move and taken up again: a restored
// game equals the one kept (words, speakers, scores, time left) and plays on
// from there; a kept game given up for another is told once, as cut short.
#include "GameFixture.h"

#include <QTest>

namespace {

const QStringList kWords = {QStringLiteral("слон"), QStringLiteral("нос"),  QStringLiteral("кол"),
                            QStringLiteral("волк"), QStringLiteral("рок"),  QStringLiteral("сон"),
                            QStringLiteral("клон"), QStringLiteral("ров"),  QStringLiteral("слово"),
                            QStringLiteral("окно"), QStringLiteral("кров"), QStringLiteral("скол")};
const QStringList kMainWords = {QStringLiteral("кронслов")};

struct Keeper : GameKeeper {
    QList<GameSnapshot> kept;
    void keep(const GameSnapshot &snapshot) override { kept << snapshot; }
};

// What the board shows, as one text a line, to compare two boards.
QStringList board(const RecordingDisplay &d)
{
    return {d.mainWord,
            d.playerWords.join(u' '),
            d.computerWords.join(u' '),
            d.playerScore,
            d.computerScore,
            d.countdownVisible ? d.countdownText : QStringLiteral("-"),
            d.status,
            d.ticking ? QStringLiteral("ticking") : QStringLiteral("still")};
}

} // namespace

class TestKeptGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restoredEqualsKept_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("weak");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("ticks"); // after the words
        QTest::addColumn<QDate>("daily");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<int>("hints"); // taken before the keep

        QTest::newRow("easy, no limit")
            << 1 << "0" << false << QStringList{"слон", "нос"} << 0 << QDate() << false << 0;
        QTest::newRow("medium, 10 s, 3.7 s gone")
            << 2 << "10" << false << QStringList{"волк"} << 37 << QDate() << false << 0;
        QTest::newRow("weak computer, 7 s, a second and a half gone")
            << 1 << "7" << true << QStringList{"клон", "сон", "скол"} << 15 << QDate() << false
            << 0;
        QTest::newRow("no word yet, 5 s, 0.2 s gone")
            << 1 << "5" << false << QStringList{} << 2 << QDate() << false << 0;
        QTest::newRow("the word of the day")
            << 2 << "0" << false << QStringList{"рок"} << 0 << QDate(2026, 12, 19) << false << 0;
        QTest::newRow("an earlier day's word, from the archive")
            << 2 << "0" << false << QStringList{} << 0 << QDate(2026, 11, 30) << true << 0;
        QTest::newRow("two hints taken")
            << 1 << "0" << false << QStringList{"слон"} << 0 << QDate() << false << 2;
    }
    void restoredEqualsKept()
    {
        QFETCH(int, level);
        QFETCH(QString, limit);
        QFETCH(bool, weak);
        QFETCH(QStringList, said);
        QFETCH(int, ticks);
        QFETCH(QDate, daily);
        QFETCH(bool, archive);
        QFETCH(int, hints);

        GameFixture first(kWords, kMainWords);
        Keeper keeper;
        first.game->setKeeper(&keeper);
        if (weak)
            first.setScriptedDraws({0.9f, 0.1f, 0.5f, 0.9f, 0.2f, 0.7f});
        const Strength strength = weak ? Strength::Weak : Strength::Strong;
        if (daily.isValid()) {
            NewGameSettings settings{Level::Medium, strength, limit, QStringLiteral("кронслов"),
                                     daily,         !archive};
            settings.dailyArchive = archive;
            QCOMPARE(first.game->start(settings), StartOutcome::Started);
        } else {
            QCOMPARE(first.start(Level(level), QStringLiteral("кронслов"), limit, strength),
                     StartOutcome::Started);
        }
        // Before the words: the hint's own status line is not kept, the
        // count is.
        for (int i = 0; i < hints; ++i)
            first.game->hint();
        for (const QString &word : said)
            first.say(word);
        for (int i = 0; i < ticks; ++i)
            first.game->countdownTick();
        QCOMPARE(first.game->hintsTaken(), hints);
        QVERIFY(first.game->state().gameOn);
        QVERIFY(!keeper.kept.isEmpty());

        // What was kept last is the game as it stands, and reads back as itself.
        GameSnapshot kept = *first.game->snapshot();
        QCOMPARE(kept.words.size(),
                 first.display.playerWords.size() + first.display.computerWords.size());
        const std::optional<GameSnapshot> read = GameSnapshot::fromJson(kept.toJson());
        QVERIFY(read);
        QVERIFY(*read == kept);
        if (ticks == 0)
            QVERIFY(keeper.kept.last() == kept);

        GameFixture second(kWords, kMainWords);
        Keeper secondKeeper;
        second.game->setKeeper(&secondKeeper);
        second.game->resume(*read);
        QVERIFY(second.game->state().gameOn);
        QVERIFY(*second.game->snapshot() == kept);
        QCOMPARE(board(second.display), board(first.display));
        QCOMPARE(second.game->state().timeLeft, first.game->state().timeLeft);
        QCOMPARE(second.game->state().timeLimit, first.game->state().timeLimit);
        QCOMPARE(second.game->dailyDate(), daily);
        QCOMPARE(second.game->dailyArchive(), archive);
        QCOMPARE(second.game->dailyReplay(), daily.isValid() && !archive);
        QCOMPARE(second.game->hintsTaken(), hints);
        // Taken up, it is kept at once under its new run.
        QCOMPARE(secondKeeper.kept.size(), 1);
        QVERIFY(secondKeeper.kept.first() == kept);

        // It plays on as the kept one would: the words said stay said, for
        // both sides, and the review knows who said them.
        for (const SaidWord &w : kept.words) {
            second.say(w.text);
            QCOMPARE(second.display.status, QStringLiteral("Это слово уже было!"));
        }
        const GameReview review = second.game->review();
        for (const SaidWord &w : kept.words) {
            bool found = false;
            for (const SaidWord &r : review.words)
                found = found || (r.text == w.text && r.speaker == w.speaker);
            QVERIFY2(found, qPrintable(w.text));
        }
        while (second.game->state().gameOn)
            second.game->pass();
        QCOMPARE(second.results.size(), 1);
        const GameResult &end = second.results.first();
        QVERIFY(!end.cutShort());
        QCOMPARE(end.startedAt, kept.startedAt);
        QCOMPARE(end.dailyDate, daily);
        QCOMPARE(end.dailyArchive, archive);
        QCOMPARE(end.hints, hints);
        QVERIFY(end.words.size() >= kept.words.size());
        for (qsizetype i = 0; i < kept.words.size(); ++i) {
            QCOMPARE(end.words[i].text, kept.words[i].text);
            QCOMPARE(end.words[i].speaker, kept.words[i].speaker);
        }
        QVERIFY(first.results.isEmpty());
    }

    // Kept after a move that changed the game, once, and at each whole
    // second of the countdown; never after the game's end. The close keeps
    // the exact time left and tells no listener.
    void keptAfterEveryMove()
    {
        GameFixture f(kWords, kMainWords);
        Keeper keeper;
        f.game->setKeeper(&keeper);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("кронслов"), QStringLiteral("5")),
                 StartOutcome::Started);
        QCOMPARE(keeper.kept.size(), 1);
        QVERIFY(keeper.kept.last().words.isEmpty());
        f.say(QStringLiteral("слон"));
        QCOMPARE(keeper.kept.size(), 2);
        QCOMPARE(keeper.kept.last().words.size(), 2); // the computer's answer in the same keep
        QCOMPARE(keeper.kept.last().words[0].speaker, Speaker::Player);
        QCOMPARE(keeper.kept.last().words[1].speaker, Speaker::Computer);
        f.say(QStringLiteral("слон")); // refused: nothing changed
        f.say(QStringLiteral("zz"));
        QCOMPARE(keeper.kept.size(), 2);
        f.game->countdownTick(); // 4.9: a whole second less
        QCOMPARE(keeper.kept.size(), 3);
        QCOMPARE(keeper.kept.last().timeLeft, f.game->state().timeLeft);
        for (int i = 0; i < 9; ++i) // down to 4.0: the same second
            f.game->countdownTick();
        QCOMPARE(keeper.kept.size(), 3);
        f.game->countdownTick(); // 3.9
        f.game->countdownTick(); // 3.8
        QCOMPARE(keeper.kept.size(), 4);

        f.game->leave();
        QCOMPARE(keeper.kept.size(), 5);
        QCOMPARE(keeper.kept.last().timeLeft, f.game->state().timeLeft);
        QVERIFY(qAbs(keeper.kept.last().timeLeft - 3.8) < 1e-9);
        QVERIFY(!f.game->state().gameOn);
        QVERIFY(!f.display.ticking);
        QVERIFY(f.results.isEmpty());
        f.game->leave();
        QCOMPARE(keeper.kept.size(), 5);

        // Played out, it is kept no more.
        GameFixture g(kWords, kMainWords);
        g.game->setKeeper(&keeper);
        QCOMPARE(g.start(Level::Easy, QStringLiteral("кронслов")), StartOutcome::Started);
        const qsizetype before = keeper.kept.size();
        g.game->finish();
        QVERIFY(!g.game->state().gameOn);
        QCOMPARE(keeper.kept.size(), before);
        QCOMPARE(g.results.size(), 1);
        g.game->leave();
        QCOMPARE(keeper.kept.size(), before);

        // With nobody to keep it, the close cuts the game short as it did.
        GameFixture h(kWords, kMainWords);
        QCOMPARE(h.start(Level::Easy, QStringLiteral("кронслов")), StartOutcome::Started);
        h.say(QStringLiteral("нос"));
        h.game->leave();
        QCOMPARE(h.results.size(), 1);
        QCOMPARE(h.results[0].ending, GameEnding::CutShortByClose);
        QCOMPARE(h.results[0].words.value(0).text, QStringLiteral("нос"));
    }

    // An offered game is counted once: as the game it becomes when taken
    // up, or as cut short by the close when another game starts instead.
    void offeredOnceCountedOnce_data()
    {
        QTest::addColumn<bool>("takenUp");
        QTest::newRow("another game started") << false;
        QTest::newRow("taken up and played out") << true;
    }
    void offeredOnceCountedOnce()
    {
        QFETCH(bool, takenUp);
        GameSnapshot kept;
        kept.level = Level::Easy;
        kept.mainWord = QStringLiteral("КРОНСЛОВ");
        kept.words = {{QStringLiteral("слон"), Speaker::Player},
                      {QStringLiteral("клон"), Speaker::Computer}};
        kept.playerScore = 4;
        kept.computerScore = 4;
        kept.startedAt = QDateTime(QDate(2026, 12, 18), QTime(21, 5));
        const QDateTime keptAt(QDate(2026, 12, 18), QTime(21, 9, 30));

        GameFixture f(kWords, kMainWords);
        QVERIFY(!f.game->hasKeptOffer());
        QCOMPARE(f.game->resumeKept(), StartOutcome::Refused);
        f.game->offerKept(kept, keptAt);
        QVERIFY(f.game->hasKeptOffer());
        // The dialog opened and closed without a game gives nothing up.
        f.game->askForNewGame();
        f.game->newGameCancelled();
        QVERIFY(f.game->hasKeptOffer());
        QVERIFY(f.results.isEmpty());

        if (takenUp) {
            QCOMPARE(f.game->resumeKept(), StartOutcome::Started);
            QVERIFY(!f.game->hasKeptOffer());
            QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("слон")});
            QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("клон")});
            QCOMPARE(f.display.playerScore, QStringLiteral("Очки:  4"));
            f.say(QStringLiteral("нос"));
            f.game->finish();
            QCOMPARE(f.start(Level::Easy, QStringLiteral("кронслов")), StartOutcome::Started);
            f.game->finish();
            QCOMPARE(f.results.size(), 2);
            QCOMPARE(f.results[0].ending, GameEnding::Finished);
            QCOMPARE(f.results[0].startedAt, kept.startedAt);
            QCOMPARE(f.results[0].words.value(2).text, QStringLiteral("нос"));
            QCOMPARE(f.results[0].playerScore, 7);
        } else {
            QCOMPARE(f.start(Level::Easy, QStringLiteral("кронслов")), StartOutcome::Started);
            QVERIFY(!f.game->hasKeptOffer());
            QCOMPARE(f.results.size(), 1);
            const GameResult &given = f.results[0];
            QCOMPARE(given.ending, GameEnding::CutShortByClose);
            QCOMPARE(given.endedAt, keptAt);
            QCOMPARE(given.startedAt, kept.startedAt);
            QCOMPARE(given.words.size(), 2);
            QCOMPARE(given.words[1].speaker, Speaker::Computer);
            QCOMPARE(given.margin(), 0);
            QVERIFY(f.records.isEmpty()); // never on the honour board
            f.game->finish();
            QCOMPARE(f.start(Level::Easy, QStringLiteral("кронслов")), StartOutcome::Started);
            QCOMPARE(f.results.size(), 2); // the kept one not again
            QCOMPARE(f.game->resumeKept(), StartOutcome::Refused);
        }
    }

    // Found only once the run has started another game (the history read
    // late), the kept game is given up for it at once.
    void offeredLateGivenUpAtOnce()
    {
        GameFixture f(kWords, kMainWords);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("кронслов")), StartOutcome::Started);
        GameSnapshot kept;
        kept.mainWord = QStringLiteral("КРОНСЛОВ");
        kept.words = {{QStringLiteral("нос"), Speaker::Player}};
        kept.playerScore = 3;
        kept.startedAt = QDateTime(QDate(2026, 12, 18), QTime(21, 5));
        f.game->offerKept(kept, kept.startedAt.addSecs(60));
        QVERIFY(!f.game->hasKeptOffer());
        QCOMPARE(f.results.size(), 1);
        QCOMPARE(f.results[0].ending, GameEnding::CutShortByClose);
        QCOMPARE(f.results[0].words.value(0).text, QStringLiteral("нос"));
        QVERIFY(f.game->state().gameOn); // the game started goes on
    }

    // A hard game kept before the computer's first word waits for it again.
    void hardGameKeptBeforeItsOpening()
    {
        GameFixture f(kWords, kMainWords);
        GameSnapshot kept;
        kept.level = Level::Hard;
        kept.mainWord = QStringLiteral("КРОНСЛОВ");
        kept.startedAt = QDateTime::currentDateTime();
        f.game->resume(kept);
        QVERIFY(f.display.openingScheduled);
        f.game->openingMove();
        QCOMPARE(f.display.computerWords.size(), 1);
        QVERIFY(!f.display.openingScheduled);
    }
};

QTEST_GUILESS_MAIN(TestKeptGame)
#include "tst_keptgame.moc"
