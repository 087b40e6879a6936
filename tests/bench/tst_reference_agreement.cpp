/*
 * Runs the game's dictionary and the plain reference algorithms on the same words and demands
 * equal results, order included. It goes from single letter fits through scans of random
 * dictionaries to the delivered lists and whole games. Random cases come from fixed seeds, so a
 * failure comes back on the next run. The static helpers use QCOMPARE and QVERIFY, which on
 * failure leave only the helper: the calling test goes on with its next case.
 */
#include "CountsCache.h"
#include "DataFile.h"
#include "DeliveredData.h"
#include "Dictionary.h"
#include "Game.h"
#include "GamePlanting.h"
#include "LetterFit.h"
#include "RecordingDisplay.h"
#include "ReferenceAlgorithms.h"
#include "UsedWordList.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// The game's indexed dictionary must answer exactly as the plain algorithms.
class TestReferenceAgreement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cacheHome;

    // Few letters, both cases, ё, Latin (with ß and ſ, whose capitals are other
    // letters), a blank and a hyphen, so that fits, near misses, anagrams and
    // case variants of the main word are common.
    static QString randomText(QRandomGenerator &rng, int minLength, int maxLength)
    {
        static const QString alphabet = QStringLiteral("абвеёокртАБВЕЁОКРТabS -ßſé");
        // The upper bound of `bounded` is left out, so the 1 makes `maxLength` itself possible.
        const int length = rng.bounded(minLength, maxLength + 1);
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet.at(rng.bounded(static_cast<int>(alphabet.size())));
        return text;
    }

    // Two dictionaries given the same words in the same order. `words` keeps them all, duplicates
    // too, for drawing stored words later; adding to one dictionary directly would break the
    // comparison.
    struct Pair {
        Dictionary production;
        Reference::Dictionary reference;
        QStringList words;
        void add(const QString &w)
        {
            production.addToTable(w);
            reference.add(w);
            words << w;
        }
    };

    static void compareScans(const Pair &d, const QString &mainWord, QRandomGenerator &rng)
    {
        QCOMPARE(d.production.countFits(mainWord), Reference::countFits(d.reference, mainWord));
        QStringList fitting;
        // Longest words first and, within a length, in stored order. The lists are compared
        // element by element, so the game's dictionary must keep this order as well.
        for (int length = 30; length >= 2; --length) {
            for (const QString &w : d.reference.Words[length]) {
                if (Reference::CanMakeWord(mainWord, w))
                    fitting << w;
            }
        }
        QCOMPARE(d.production.fittingWords(mainWord), fitting);
        UsedWordList used;
        QStringList usedList;
        for (int round = 0; round < 8; ++round) {
            // Caps run from 0 to 33, past both ends of the lengths 2 to 30 collected above.
            const int cap = rng.bounded(0, 34);
            const QString expected =
                Reference::findLongestUnsaid(d.reference, mainWord, cap, usedList);
            QCOMPARE(d.production.findLongestUnsaid(mainWord, cap, used), expected);
            // Both used lists grow together, so each round asks for the next unsaid word. An empty
            // answer does not end the rounds, as a later, larger cap may still find a word.
            if (!expected.isEmpty()) {
                used.append(expected);
                usedList << expected;
            }
        }
    }

    // The hard start in `folder`: once counting (no cache file), once from the
    // file the first run left; both must agree, and with the plain algorithm
    // when asked (hardLevelOnTheDeliveredData checks the delivered counts).
    static void compareHardChoices(const QString &folder, bool withReference)
    {
        const QStringList entries =
            DataFile::readItems(folder + QStringLiteral("/mwords.dat")).items;
        QString expected;
        if (withReference) {
            Reference::Dictionary reference;
            reference.load(folder + QStringLiteral("/words.dat"));
            // The reference counts entries from 1, `at` from 0. The capitals match the main word
            // as the display receives it.
            expected = entries
                           .at(Reference::hardLevelChoice(reference,
                                                          folder + QStringLiteral("/mwords.dat")) -
                               1)
                           .toUpper();
            // The bench's second reference, without the copies, chooses alike.
            QCOMPARE(Reference::hardLevelChoiceNoCopies(reference,
                                                        folder + QStringLiteral("/mwords.dat")),
                     Reference::hardLevelChoice(reference, folder + QStringLiteral("/mwords.dat")));
        }
        // Each run has a new Game, so nothing held in the first one's memory can help the second.
        // The file is removed before the first start, and the second run insists that it is there
        // before starting.
        for (int run = 0; run < 2; ++run) {
            RecordingDisplay display;
            Game game(display, folder);
            QVERIFY(game.load().ok);
            if (run == 0)
                QFile::remove(game.countsCachePath());
            else
                QVERIFY(QFile::exists(game.countsCachePath()));
            game.askForNewGame();
            QCOMPARE(game.start(NewGameSettings{Level::Hard}), StartOutcome::Started);
            // Without the reference, the first run's word becomes the expectation; its own
            // comparison then holds trivially, and the second run is the real test.
            if (expected.isEmpty())
                expected = display.mainWord;
            QCOMPARE(display.mainWord, expected);
        }
    }

private Q_SLOTS:
    // Runs before the other tests, so that a cache placed by XDG_CACHE_HOME lands in a folder of
    // this test's own and goes away with it.
    void initTestCase()
    {
        QVERIFY(m_cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", m_cacheHome.path().toUtf8());
    }

    void hardChoiceWithAndWithoutTheCache()
    {
        {
            // The lists are copied, so the games work in a temporary folder and not in the data
            // folder.
            QTemporaryDir dir;
            for (const char *name : {"words.dat", "mwords.dat"})
                QVERIFY(
                    QFile::copy(QStringLiteral(KRONSLOV_DATA_DIR "/") + name, dir.filePath(name)));
            compareHardChoices(dir.path(), false);
        }
        QRandomGenerator rng(1251);
        for (int dict = 0; dict < 12; ++dict) {
            QTemporaryDir dir;
            QByteArray words, mwords;
            for (int i = 0; i < 500; ++i)
                words += randomText(rng, 2, 9).toUtf8() + "\r\n";
            for (int i = 0; i < 40; ++i) {
                // Blanks and quotes make other items; the choice must still agree.
                QString m = randomText(rng, 3, 14).remove(u'"');
                mwords += m.toUtf8() + "\r\n";
            }
            // Both lists are written as UTF-8 with a byte order mark and CR LF line ends.
            QFile w(dir.filePath("words.dat")), m(dir.filePath("mwords.dat"));
            QVERIFY(w.open(QIODevice::WriteOnly) && w.write("\xEF\xBB\xBF" + words) > 0);
            QVERIFY(m.open(QIODevice::WriteOnly) && m.write("\xEF\xBB\xBF" + mwords) > 0);
            // Closing writes out what is still buffered; the games read these files by name
            // straight after.
            w.close();
            m.close();
            compareHardChoices(dir.path(), true);
        }
    }

    void fitTestOnRandomPairs()
    {
        QRandomGenerator rng(20261219);
        for (int i = 0; i < 200000; ++i) {
            const QString m = randomText(rng, 0, 12);
            // About one word in ten is the main word itself in lower case, a case that two random
            // texts would seldom produce.
            const QString w = rng.bounded(10) == 0 ? m.toLower() : randomText(rng, 0, 8);
            // A plain comparison, with the failing pair as the message: a bare true against false
            // would not tell which of the 200000 pairs differed.
            if (LetterFit::fits(m, w) != Reference::CanMakeWord(m, w))
                QFAIL(qPrintable(QStringLiteral("%1 / %2").arg(m, w)));
        }
    }

    void scansOnRandomDictionaries()
    {
        QRandomGenerator rng(42);
        for (int dict = 0; dict < 20; ++dict) {
            Pair d;
            for (int i = 0; i < 400; ++i)
                d.add(randomText(rng, 2, 10));
            // The 40 repeats are drawn from the words already added, so both dictionaries meet the
            // same duplicates in the same order.
            for (int i = 0; i < 40; ++i)
                d.add(d.words.at(rng.bounded(static_cast<int>(d.words.size())))); // duplicates
            for (int m = 0; m < 30; ++m) {
                // Main words: random, a stored word (never fits itself), its case variant.
                const QString &stored = d.words.at(rng.bounded(static_cast<int>(d.words.size())));
                // Three main words a round, 90 for each dictionary. The upper-case variant has the
                // stored word's letters in another case, which tests how case counts in the fit.
                for (const QString &mainWord : {randomText(rng, 1, 16), stored, stored.toUpper()})
                    compareScans(d, mainWord, rng);
            }
            // The index follows words added during play.
            d.add(QStringLiteral("вёрткое"));
            compareScans(d, QStringLiteral("ВЕРТКОЁ-"), rng);
        }
    }

    void scansOnTheDeliveredData()
    {
        DeliveredData delivered;
        delivered.load();
        // A failed check inside `load` returns from `load` only; without this test the scans would
        // go on with missing lists.
        if (QTest::currentTestFailed())
            return;
        Dictionary &production = delivered.production;
        const Reference::Dictionary &reference = delivered.reference;
        const QStringList &entries = delivered.mainWords;
        QVERIFY(!entries.isEmpty());
        QRandomGenerator rng(7);
        // Every entry's score on a sample, and the scans for it.
        for (qsizetype k = 0; k < entries.size(); k += 25) {
            const QString mainWord = entries.at(k).toUpper();
            QCOMPARE(production.countFits(mainWord), Reference::countFits(reference, mainWord));
            UsedWordList used;
            QStringList usedList;
            for (int round = 0; round < 5; ++round) {
                const int cap = rng.bounded(2, 16);
                const QString expected =
                    Reference::findLongestUnsaid(reference, mainWord, cap, usedList);
                QCOMPARE(production.findLongestUnsaid(mainWord, cap, used), expected);
                used.append(expected);
                usedList << expected;
            }
        }
    }

    // Every delivered main word's score, counted by the trie, against a
    // word-by-word count; then the entry the hard level starts with.
    void hardLevelOnTheDeliveredData()
    {
        QTemporaryDir dir;
        for (const char *name : {"words.dat", "mwords.dat"})
            QVERIFY(QFile::copy(QStringLiteral(KRONSLOV_DATA_DIR "/") + name, dir.filePath(name)));
        RecordingDisplay display;
        Game game(display, dir.path());
        QVERIFY(game.load().ok);
        const Dictionary &d = game.dictionary();
        const QStringList entries = DataFile::readItems(dir.filePath("mwords.dat")).items;
        qsizetype best = 0;
        qsizetype bestScore = 0;
        for (qsizetype k = 0; k < entries.size(); ++k) {
            qsizetype score = 0;
            for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
                // Word numbers start at 1, so the count itself is the last valid one. Each fit
                // adds 1 to the score.
                for (qsizetype i = 1; i <= d.wordCount(length); ++i)
                    score += LetterFit::fits(entries.at(k), d.words(i, length));
            }
            QCOMPARE(d.countFits(entries.at(k)), score);
            // Only a higher score replaces the best, so the first of several equal entries wins,
            // and entry 0 stands if nothing fits anywhere. The hard start must settle ties the
            // same way to pass.
            if (score > bestScore) {
                best = k;
                bestScore = score;
            }
        }
        game.askForNewGame();
        QCOMPARE(game.start(NewGameSettings{Level::Hard}), StartOutcome::Started);
        QCOMPARE(display.mainWord, entries.at(best).toUpper());

        // The computer's words through a whole game of passes, strong and weak.
        Reference::Dictionary reference;
        reference.load(dir.filePath("words.dat"));
        // Both strengths play on the same main word; the said words are forgotten in between, so
        // the weak computer starts afresh.
        for (int weak : {0, 1}) {
            GamePlanting::forgetSaid(game);
            GamePlanting::strength(game, weak ? Strength::Weak : Strength::Strong);
            for (int turn = 0; turn < 60; ++turn) {
                // Taken before the move, since the move adds its word to the list, and the
                // reference must not see that word as used.
                const QStringList usedBefore = game.state().usedWords.words();
                // No move means the computer has nothing more to say, which ends this strength's
                // turns before the 60.
                if (!game.computerMove())
                    break;
                const QString said = game.state().usedWords.words().constLast();
                // The weak computer's cap is its own draw; the strong one's is
                // the main word's length.
                const int cap = weak ? static_cast<int>(said.size()) : 30;
                QCOMPARE(said, Reference::findLongestUnsaid(reference, display.mainWord, cap,
                                                            usedBefore));
            }
        }
    }
};

// Needs no display: the tests run under a QCoreApplication. The moc file is included because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestReferenceAgreement)
#include "tst_reference_agreement.moc"
