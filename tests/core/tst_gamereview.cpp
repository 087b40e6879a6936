#include "GameFixture.h"
#include "GameReview.h"
#include "HardLevelCounts.h"
#include "LetterFit.h"

#include <QTest>

Q_DECLARE_METATYPE(Speaker)

namespace {

QStringList texts(const GameReview &review)
{
    QStringList t;
    for (const SaidWord &w : review.words)
        t << w.text;
    return t;
}

Speaker speakerOf(const GameReview &review, const QString &word)
{
    for (const SaidWord &w : review.words)
        if (w.text == word)
            return w.speaker;
    return Speaker(-1);
}

// A review of `count` unsaid words of `length` letters each, as the texts see it.
GameReview unsaidOf(qsizetype count, int length)
{
    GameReview review;
    review.started = true;
    for (qsizetype i = 0; i < count; ++i) {
        review.words.append({QString(length, u'а'), Speaker::Nobody});
        ++review.unsaid.words;
        review.unsaid.points += length;
    }
    return review;
}

// The main word ПОРТ with words of three lengths, a duplicate, a case
// variant, a word that does not fit and the main word itself.
const QStringList kWords{"порт", "трос", "торс", "рот",  "топ", "орт", "рост",
                         "от",   "рот",  "Рот",  "торт", "ор",  "сорт"};

} // namespace

class TestGameReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedBeforeTheFirstGame()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QVERIFY(!f.game->review().started);
        QVERIFY(!f.game->openReview());
        QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});

        // With the sound off the refusal is silent, as every other.
        f.game->toggleSound();
        QVERIFY(!f.game->openReview());
        QCOMPARE(f.display.cues.size(), 1);

        // A dialog opened and cancelled starts no game.
        f.game->askForNewGame();
        QVERIFY(!f.game->openReview());

        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.resetRecording();
        QVERIFY(f.game->openReview());
        QVERIFY(f.display.cues.isEmpty());
    }

    void duringAGameCountsWhatIsLeft()
    {
        GameFixture f(kWords, {QStringLiteral("порт")},
                      GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        GameReview r = f.game->review();
        QVERIFY(r.started && !r.over);
        // сорт, рост, трос, торс need an С; торт two Т; порт is the main word.
        // рот, топ, орт, Рот (stored twice: рот is one word), от, ор.
        QCOMPARE(r.unsaidByLength(), (QList<std::pair<int, qsizetype>>{{3, 4}, {2, 2}}));
        QCOMPARE(r.remainingText(),
                 QStringLiteral("Ещё можно назвать: 6 слов — 4 из 3 букв, 2 из 2 букв"));

        f.say(QStringLiteral("от")); // the computer answers with рот
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        r = f.game->review();
        QCOMPARE(r.remainingText(),
                 QStringLiteral("Ещё можно назвать: 4 слова — 3 из 3 букв, 1 из 2 букв"));
        QCOMPARE(r.player.words, 1);
        QCOMPARE(r.computer.points, 3);
    }

    void afterTheGameEveryWordWithItsSpeaker()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        // The weak computer limited to two letters: it says от, then ор, and
        // leaves the longer words.
        f.setScriptedDraws({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("0"), Strength::Weak),
                 StartOutcome::Started);
        f.say(QStringLiteral("топ"));
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("от")});
        for (int i = 0; i < 5 && f.game->state().gameOn; ++i)
            f.game->pass();
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(f.display.computerWords,
                 (QStringList{QStringLiteral("от"), QStringLiteral("ор")}));
        // The banner shows the result; the review keeps the main word.
        QCOMPARE(f.display.mainWord, QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));

        const GameReview r = f.game->review();
        QVERIFY(r.over);
        QCOMPARE(r.mainWord, QStringLiteral("ПОРТ"));
        QCOMPARE(texts(r), (QStringList{"рот", "топ", "орт", "Рот", "от", "ор"}));
        QCOMPARE(speakerOf(r, "топ"), Speaker::Player);
        QCOMPARE(speakerOf(r, "от"), Speaker::Computer);
        QCOMPARE(speakerOf(r, "ор"), Speaker::Computer);
        QCOMPARE(speakerOf(r, "рот"), Speaker::Nobody);
        QCOMPARE(speakerOf(r, "Рот"), Speaker::Nobody);
        QCOMPARE(r.longestUnsaid(), (QStringList{"рот", "орт", "Рот"}));
        QCOMPARE(r.summaryText(),
                 QStringLiteral("Вы назвали 1 слово (3 очка), компьютер — 2 слова (4 очка), не "
                                "названо 3 слова (9 очков)."));
        QCOMPARE(r.longestUnsaidText(), QStringLiteral("Никто не назвал (3 буквы): рот, орт, Рот"));
    }

    // The review holds exactly what the plain fit test accepts, once each.
    void agreesWithTheFitTest_data()
    {
        QTest::addColumn<QString>("mainWord");
        QTest::newRow("порт") << "ПОРТ";
        QTest::newRow("lower case") << "сортир";
        QTest::newRow("nothing fits") << "ЪЪ";
        QTest::newRow("a stored word") << "торс";
    }
    void agreesWithTheFitTest()
    {
        QFETCH(QString, mainWord);
        GameFixture f(kWords);
        QVERIFY(f.ready());
        const GameReview r = GameReview::build(f.game->dictionary(), mainWord, {}, true);
        QStringList expected;
        for (int length = 30; length >= 2; --length)
            for (const QString &w : kWords)
                if (w.size() == length && LetterFit::fits(mainWord, w) && !expected.contains(w))
                    expected << w;
        QCOMPARE(texts(r), expected);
        QCOMPARE(r.unsaid.words, expected.size());
    }

    void wordAddedWithYesIsThePlayers()
    {
        GameFixture f(kWords, {QStringLiteral("порт")},
                      GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("тор"));
        QVERIFY(f.display.questionShown);
        f.answerYes();
        const GameReview r = f.game->review();
        QCOMPARE(speakerOf(r, "тор"), Speaker::Player);
        // In the dictionary's order: added last, so last of its length.
        QCOMPARE(texts(r).mid(0, 5), (QStringList{"рот", "топ", "орт", "Рот", "тор"}));
    }

    void forgottenWordLeavesTheDictionaryNotTheGame()
    {
        GameFixture f(kWords, {QStringLiteral("порт")},
                      GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("топ"));
        const int score = f.game->state().playerScore;
        const qsizetype before = f.game->dictionary().countFits(QStringLiteral("ПОРТ"));

        f.game->forgetWord(QStringLiteral("топ"));
        f.game->forgetWord(QStringLiteral("рот")); // stored twice: both go
        f.game->forgetWord(QStringLiteral("орт"));
        const Dictionary &d = f.game->dictionary();
        QVERIFY(!d.contains(QStringLiteral("топ")));
        QVERIFY(!d.contains(QStringLiteral("рот")));
        QVERIFY(d.contains(QStringLiteral("Рот")));
        QCOMPARE(d.countFits(QStringLiteral("ПОРТ")), before - 4);
        QCOMPARE(d.wordCount(3), 1); // Рот is left of five
        QCOMPARE(d.words(1, 3), QStringLiteral("Рот"));

        // The game keeps its lists and score; the said words keep their speakers.
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("топ")});
        QCOMPARE(f.game->state().playerScore, score);
        QVERIFY(f.game->state().usedWords.contains(QStringLiteral("топ")));
        const GameReview r = f.game->review();
        QCOMPARE(speakerOf(r, "топ"), Speaker::Player);
        QCOMPARE(speakerOf(r, "рот"), Speaker::Computer);
        QVERIFY(!texts(r).contains(QStringLiteral("орт")));

        // Said again in this game it is refused as said; the computer never says it.
        f.say(QStringLiteral("топ"));
        QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
        f.game->pass();
        QCOMPARE(f.display.computerWords,
                 (QStringList{QStringLiteral("рот"), QStringLiteral("Рот")}));

        // It can be added again.
        f.game->dictionary().addToTable(QStringLiteral("орт"));
        QVERIFY(f.game->dictionary().contains(QStringLiteral("орт")));
        QCOMPARE(f.game->dictionary().countFits(QStringLiteral("ПОРТ")), before - 3);
    }

    // The hard level's scores, kept for the run, come down with the word.
    void forgottenWordLowersTheHardLevelScores()
    {
        GameFixture f({QStringLiteral("рот"), QStringLiteral("тор"), QStringLiteral("кот"),
                       QStringLiteral("рот")},
                      {QStringLiteral("кот"), QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Hard), StartOutcome::Started);
        QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ")); // рот twice and тор
        f.game->forgetWord(QStringLiteral("рот"));
        QCOMPARE(f.game->hardLevelCounts().count(QStringLiteral("порт")), 1);
        f.game->forgetWord(QStringLiteral("кот")); // кот does not fit itself: no change
        QCOMPARE(f.game->hardLevelCounts().count(QStringLiteral("кот")), 0);
        QCOMPARE(f.start(Level::Hard), StartOutcome::Started);
        QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ"));
        f.game->forgetWord(QStringLiteral("тор"));
        // Every score 0 now: the first entry.
        QCOMPARE(f.start(Level::Hard), StartOutcome::Started);
        QCOMPARE(f.display.mainWord, QStringLiteral("КОТ"));
        QCOMPARE(f.game->hardLevelCounts().count(QStringLiteral("порт")), 0);
    }

    void reviewChangesAreAnnounced()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const auto announced = [&f] { return f.display.reviewChanges; };
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        QCOMPARE(announced(), 1);
        f.say(QStringLiteral("топ")); // the player's word and the computer's
        QCOMPARE(announced(), 3);
        f.say(QStringLiteral("ппп")); // refused: nothing changes
        QCOMPARE(announced(), 3);
        f.game->forgetWord(QStringLiteral("нет такого"));
        QCOMPARE(announced(), 3);
        f.game->forgetWord(QStringLiteral("орт"));
        QCOMPARE(announced(), 4);
        f.game->askForNewGame(); // the game is left: over
        QCOMPARE(announced(), 5);
        QVERIFY(f.game->review().over);
    }

    void countedTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("longest");
        QTest::newRow("1 of 21") << 1 << 21 << "Ещё можно назвать: 1 слово — 1 из 21 буквы"
                                 << "Никто не назвал (21 буква): ";
        QTest::newRow("2 of 2") << 2 << 2 << "Ещё можно назвать: 2 слова — 2 из 2 букв"
                                << "Никто не назвал (2 буквы): ";
        QTest::newRow("5 of 5") << 5 << 5 << "Ещё можно назвать: 5 слов — 5 из 5 букв"
                                << "Никто не назвал (5 букв): ";
        QTest::newRow("11 of 11") << 11 << 11 << "Ещё можно назвать: 11 слов — 11 из 11 букв"
                                  << "Никто не назвал (11 букв): ";
        QTest::newRow("12 of 22") << 12 << 22 << "Ещё можно назвать: 12 слов — 12 из 22 букв"
                                  << "Никто не назвал (22 буквы): ";
        QTest::newRow("21 of 3") << 21 << 3 << "Ещё можно назвать: 21 слово — 21 из 3 букв"
                                 << "Никто не назвал (3 буквы): ";
        QTest::newRow("114 of 4") << 114 << 4 << "Ещё можно назвать: 114 слов — 114 из 4 букв"
                                  << "Никто не назвал (4 буквы): ";
        QTest::newRow("none") << 0 << 3
                              << "Больше назвать нечего: все подходящие слова уже сказаны."
                              << "Все подходящие слова названы.";
    }
    void countedTexts()
    {
        QFETCH(int, count);
        QFETCH(int, length);
        QFETCH(QString, remaining);
        QFETCH(QString, longest);
        const GameReview r = unsaidOf(count, length);
        QCOMPARE(r.remainingText(), remaining);
        QVERIFY2(r.longestUnsaidText().startsWith(longest), qPrintable(r.longestUnsaidText()));
        QCOMPARE(r.longestUnsaid().size(), count);
    }
};

QTEST_GUILESS_MAIN(TestGameReview)
#include "tst_gamereview.moc"
