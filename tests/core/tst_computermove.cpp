/*
 * Drives single computer moves through a real Game in a temporary folder and checks which word is
 * picked, what the display records and how the score and the said words change. Most tests plant
 * the main word, and where needed the strength, then call computerMove() directly, so they need no
 * running game; the last three start a hard game and go through openingMove(). Weak play is pinned
 * down by scripted draws, counted in drawsTaken, mostly against a dictionary with one word of each
 * length, so that the length said gives away the cap.
 */
#include "GameFixture.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// 32 different letters: the first n make a main word of n letters, and for
// every length L up to n the first L letters backwards make a word that fits
// it and is never the main word itself.
const QString kAlphabet = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");

// Repeats the alphabet until it is long enough, then cuts it: 90 takes three rounds, 96 letters,
// so in that word each letter occurs two or three times.
QString mainWordOf(int n)
{
    QString word;
    while (word.size() < n)
        word += kAlphabet;
    return word.left(n);
}

// For 3 this gives вба. A length above 32 would quietly yield 32 letters, as left() stops at the
// end of the string.
QString wordOfLength(int length)
{
    QString word = kAlphabet.left(length);
    std::reverse(word.begin(), word.end());
    return word;
}

// One word for each length from 2, so a length names exactly one word and a fresh search from a
// cap hits at the cap itself. The ladder ends at 30 even for a main word of 90 letters.
QStringList ladder(int longest)
{
    QStringList words;
    for (int length = 2; length <= std::min(longest, 30); ++length)
        words << wordOfLength(length);
    return words;
}

} // namespace

class TestComputerMove : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // кот is the main word and кит needs an и, so four words remain: ток, Ток and кто in file
    // order, then the shorter от, for 3 + 3 + 3 + 2 = 11 points.
    void strongSaysTheLongestOpenWordFirstInItsBucket()
    {
        GameFixture f({QStringLiteral("от"), QStringLiteral("кот"), QStringLiteral("ток"),
                       QStringLiteral("Ток"), QStringLiteral("кто"), QStringLiteral("кит")});
        QVERIFY(f.ready());
        f.plantMainWord(QStringLiteral("КОТ"));

        QVERIFY(f.game->computerMove());
        // The log keeps the order of the calls, so this also fixes that the score is shown before
        // the word and that the status comes last.
        const QStringList expected = {QStringLiteral("score Computer Очки:  3"),
                                      QStringLiteral("word Computer ток"),
                                      QStringLiteral("status YourMove Ваш ход...")};
        QCOMPARE(f.display.log, expected);
        QCOMPARE(f.display.computerSelected, 0);

        // A word differing from a said one only in case counts as not said;
        // the main word itself is never said.
        QVERIFY(f.game->computerMove());
        QVERIFY(f.game->computerMove());
        QVERIFY(f.game->computerMove());
        QCOMPARE(f.display.computerWords,
                 (QStringList{QStringLiteral("ток"), QStringLiteral("Ток"), QStringLiteral("кто"),
                              QStringLiteral("от")}));
        QCOMPARE(f.display.computerSelected, 3);
        QCOMPARE(f.game->state().computerScore, 11);
        QCOMPARE(f.display.computerScore, QStringLiteral("Очки:  11"));
        QCOMPARE(f.game->state().usedWords.words(), f.display.computerWords);

        f.resetRecording();
        // Giving up touches nothing but the status: the score and the said words stay, and no cue
        // is played.
        QVERIFY(!f.game->computerMove());
        QCOMPARE(f.display.log, QStringList{QStringLiteral("status GaveUp Сдаюсь!!!")});
        QCOMPARE(f.game->state().computerScore, 11);
        QCOMPARE(f.game->state().usedCount(), 4);
        QVERIFY(f.display.cues.isEmpty());
    }

    // The move comes here as the answer inside say(), not from a direct call. ток would be the
    // first choice, so the answer кто shows that the player's word counts as said before the
    // search begins.
    void wordsSaidByThePlayerAreSkipped()
    {
        GameFixture f({QStringLiteral("ток"), QStringLiteral("кто"), QStringLiteral("от")},
                      {QStringLiteral("порт")}, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.plantMainWord(QStringLiteral("КОТ"));
        f.say(QStringLiteral("ток"));
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("кто")});
    }

    // The shortest word in the ladder has 2 letters, so nothing fits. Strong play must not draw at
    // all, while weak play goes through its five tries even on an empty main word.
    void tooShortAMainWordGivesNothing_data()
    {
        QTest::addColumn<QString>("mainWord");
        QTest::addColumn<int>("weak");
        QTest::addColumn<int>("draws");
        QTest::newRow("strong, one letter") << "А" << 0 << 0;
        QTest::newRow("strong, empty") << "" << 0 << 0;
        QTest::newRow("weak, one letter") << "А" << 1 << 5;
        QTest::newRow("weak, empty") << "" << 1 << 5;
    }

    void tooShortAMainWordGivesNothing()
    {
        QFETCH(QString, mainWord);
        QFETCH(int, weak);
        QFETCH(int, draws);
        GameFixture f(ladder(30));
        QVERIFY(f.ready());
        f.setScriptedDraws({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
        f.plantStrength(weak ? Strength::Weak : Strength::Strong);
        f.plantMainWord(mainWord);
        QVERIFY(!f.game->computerMove());
        QCOMPARE(f.drawsTaken, draws);
        QCOMPARE(f.display.status, QStringLiteral("Сдаюсь!!!"));
    }

    // The rows follow cap = 2 + r * F, where F is the main word's length divided by 3 without
    // remainder, and a half is rounded to the even number. With 9 letters F is 3, so r 0.5 gives
    // 3.5 and then 4; with 12 letters F is 4, so r 0.625 gives 4.5 and also 4. Rounding halves up
    // would break the rows that expect 2 from 2.5.
    void weakCap_data()
    {
        QTest::addColumn<int>("mainLength");
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("cap");

        // The largest float below 1 serves as the top draw: with 30 letters it gives just under
        // 12, which rounds to 12.
        const float belowOne = std::nextafter(1.0f, 0.0f);
        QTest::newRow("2 letters: F 0") << 2 << belowOne << 2;
        QTest::newRow("3 letters, r 0: 2") << 3 << 0.0f << 2;
        QTest::newRow("3 letters, r 0.5: 2.5 to 2") << 3 << 0.5f << 2;
        // The step above 0.5 is about 6e-8. A sum with 2 kept in a float would fall back to 2.5
        // and round to 2, so this row also guards the precision of the calculation.
        QTest::newRow("3 letters, just above 0.5: 3") << 3 << std::nextafter(0.5f, 1.0f) << 3;
        QTest::newRow("5 letters, top: 3") << 5 << belowOne << 3;
        QTest::newRow("9 letters, r 0.5: 3.5 to 4") << 9 << 0.5f << 4;
        QTest::newRow("9 letters, top: 5") << 9 << belowOne << 5;
        QTest::newRow("11 letters, F still 3") << 11 << belowOne << 5;
        QTest::newRow("12 letters, 2.5 to 2") << 12 << 0.125f << 2;
        QTest::newRow("12 letters, 3.5 to 4") << 12 << 0.375f << 4;
        QTest::newRow("12 letters, 4.5 to 4") << 12 << 0.625f << 4;
        QTest::newRow("12 letters, 5.5 to 6") << 12 << 0.875f << 6;
        QTest::newRow("30 letters, 4.5 to 4") << 30 << 0.25f << 4;
        QTest::newRow("30 letters, top: 12") << 30 << belowOne << 12;
        // F is 30 here, so the formula alone would give 32, past the longest word in the ladder.
        QTest::newRow("90 letters: above 30 scans from 30") << 90 << belowOne << 30;
    }

    // The first cap already finds a word, so exactly one draw is taken, and both the word and the
    // score must match the cap.
    void weakCap()
    {
        QFETCH(int, mainLength);
        QFETCH(float, r);
        QFETCH(int, cap);
        GameFixture f(ladder(mainLength));
        QVERIFY(f.ready());
        f.setScriptedDraws({r});
        f.plantStrength(Strength::Weak);
        f.plantMainWord(mainWordOf(mainLength).toUpper());
        QVERIFY(f.game->computerMove());
        QCOMPARE(f.drawsTaken, 1);
        QCOMPARE(f.display.computerWords, QStringList{wordOfLength(cap)});
        QCOMPARE(f.game->state().computerScore, cap);
    }

    // With 12 letters the cap is 2 + 4r, so 0.75 gives 5, and the last draw, 0.875, gives 5.5 and
    // then 6. That 6 still finds a word of 5 letters, because a cap is an upper bound from which
    // the search goes down, not an exact length.
    void weakTriesFiveCapsThenGivesUp()
    {
        // Only words of 5 letters; for 12 letters the caps run from 2 to 6.
        const QString word5 = wordOfLength(5);
        const QString other5 = QStringLiteral("абвгд");
        GameFixture f({word5, other5});
        QVERIFY(f.ready());
        f.plantStrength(Strength::Weak);
        f.plantMainWord(mainWordOf(12).toUpper());

        // Caps 2, 4, 4, 2 find nothing; the fifth, 5, finds the first word.
        f.setScriptedDraws({0.125f, 0.375f, 0.625f, 0.0f, 0.75f, 0.0f});
        QVERIFY(f.game->computerMove());
        QCOMPARE(f.drawsTaken, 5);
        QCOMPARE(f.display.computerWords, QStringList{word5});

        // Five short caps: it gives up and takes no sixth draw.
        f.setScriptedDraws({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.875f});
        // setScriptedDraws() refills the queue but leaves the counter, which still stands at 5.
        f.drawsTaken = 0;
        QVERIFY(!f.game->computerMove());
        QCOMPARE(f.drawsTaken, 5);
        QCOMPARE(f.display.status, QStringLiteral("Сдаюсь!!!"));

        // The next call draws afresh and finds the second word.
        QVERIFY(f.game->computerMove());
        QCOMPARE(f.drawsTaken, 6);
        QCOMPARE(f.display.computerWords, (QStringList{word5, other5}));
    }

    // The empty queue is installed only so that a draw would be counted. The main word has 32
    // letters, yet the first word said has 30 and the next 29. No strength is planted, so a fresh
    // game is held to strong play as well.
    void strongDrawsNothingAndStartsAt30()
    {
        GameFixture f(ladder(30));
        QVERIFY(f.ready());
        f.setScriptedDraws({});
        f.plantMainWord(mainWordOf(32).toUpper());
        QVERIFY(f.game->computerMove());
        QCOMPARE(f.drawsTaken, 0);
        QCOMPARE(f.display.computerWords, QStringList{wordOfLength(30)});
        QCOMPARE(f.game->state().computerScore, 30);
        QVERIFY(f.game->computerMove());
        QCOMPARE(f.display.computerWords.last(), wordOfLength(29));
    }

    // The cap is 2 + 3r here: r up to 1/6 gives 2, up to 1/2 gives 3, up to 5/6 gives 4, and the
    // rest gives 5.
    void weakCapDistribution()
    {
        // Nine letters: caps 2 and 5 each a sixth of the draws, 3 and 4 a
        // third each. The source starts from its fixed state, so the
        // sequence and the counts are the same on every run.
        auto play = [](int calls) {
            GameFixture f(ladder(9));
            // On failure QVERIFY returns without a value, which a lambda returning a list can't
            // do, so the check gets a void lambda of its own. A failure is then recorded but does
            // not leave play().
            [&] { QVERIFY(f.ready()); }();
            f.plantStrength(Strength::Weak);
            f.plantMainWord(mainWordOf(9).toUpper());
            QList<int> lengths;
            for (int i = 0; i < calls; ++i) {
                // Otherwise the four words of 2 to 5 letters would soon be used up, and a length
                // would no longer equal its cap.
                f.clearSaid();
                [&] { QVERIFY(f.game->computerMove()); }();
                lengths << int(f.display.computerWords.last().size());
            }
            return lengths;
        };
        const QList<int> lengths = play(6000);
        // A second game must repeat the first 50 lengths, which fails if the source runs on from
        // one game to the next.
        QCOMPARE(play(50), lengths.mid(0, 50));

        // Indexed by length, with 0 and 1 unused. The range check has to come before the
        // increment, since a length of 6 would lie outside the list.
        QList<int> counts(6, 0);
        for (int length : lengths) {
            QVERIFY(length >= 2 && length <= 5);
            ++counts[length];
        }
        const double expected[6] = {0, 0, 1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
        for (int cap = 2; cap <= 5; ++cap) {
            const double share = counts[cap] / 6000.0;
            // For a share of a third, one standard deviation over 6000 draws is about 0.006, so
            // the margin is a little over three of them.
            QVERIFY2(std::abs(share - expected[cap]) < 0.02,
                     qPrintable(QStringLiteral("cap %1: %2").arg(cap).arg(share)));
        }
    }

    // The opening move is unscheduled after the word and the status are out, and also when the
    // computer finds nothing. Giving up here leaves the game on and records no result.
    void timerTickMovesOnceAndStops()
    {
        GameFixture f({QStringLiteral("рот"), QStringLiteral("от")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Hard), StartOutcome::Started);
        QVERIFY(f.display.openingScheduled);
        f.resetRecording();
        f.game->openingMove();
        QCOMPARE(f.display.log, (QStringList{QStringLiteral("score Computer Очки:  3"),
                                             QStringLiteral("word Computer рот"),
                                             QStringLiteral("status YourMove Ваш ход..."),
                                             QStringLiteral("opening move unscheduled")}));

        // With nothing to say it still stops, and the game goes on.
        GameFixture g({QStringLiteral("кит")}, {QStringLiteral("порт")});
        QVERIFY(g.ready());
        QCOMPARE(g.start(Level::Hard), StartOutcome::Started);
        g.game->openingMove();
        QVERIFY(!g.display.openingScheduled);
        QCOMPARE(g.display.status, QStringLiteral("Сдаюсь!!!"));
        QVERIFY(g.game->state().gameOn);
        QVERIFY(g.records.isEmpty());
    }

    // The answer to the player's word does not cancel the scheduled opening move, so the computer
    // says рот and then топ, 6 points, with no word of the player between them.
    void hardLevelDelayedMoveMakesTwoWordsInARow()
    {
        GameFixture f({QStringLiteral("рот"), QStringLiteral("топ"), QStringLiteral("от")},
                      {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Hard), StartOutcome::Started);
        f.say(QStringLiteral("от")); // before the delayed move has come
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        f.game->openingMove();
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("от")});
        QCOMPARE(f.display.computerWords,
                 (QStringList{QStringLiteral("рот"), QStringLiteral("топ")}));
        QCOMPARE(f.game->state().computerScore, 6);
        QCOMPARE(f.game->state().usedWords.words(),
                 (QStringList{QStringLiteral("от"), QStringLiteral("рот"), QStringLiteral("топ")}));
    }

    // Asking for a new game ends the running one but leaves the opening move scheduled. When it
    // comes, the word and its 3 points still reach the display.
    void delayedMoveScoresEvenWithNoGameRunning()
    {
        GameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Hard), StartOutcome::Started);
        // The new-game dialog opens within the half second.
        f.game->askForNewGame();
        QVERIFY(!f.game->state().gameOn);
        QVERIFY(f.display.openingScheduled);
        f.game->openingMove();
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        QCOMPARE(f.display.computerScore, QStringLiteral("Очки:  3"));
        QVERIFY(!f.display.openingScheduled);
    }
};

// The display only records, so a core application without a GUI is enough. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestComputerMove)
#include "tst_computermove.moc"
