// A long game against a large dictionary: thousands of moves, well over a
// thousand words said, words added along the way, to the end. The scores, the
// word lists and the hand-over to the record step must match a plain model of
// the rules computed beside it.
#include "GameFixture.h"
#include "ReferenceAlgorithms.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <map>
#include <random>

namespace {

// Thirty different letters: every word made of some of them, each once, fits.
const QString kMainWord = QStringLiteral("абвгдежзиклмнопрстуфхцчшщыьэюя");

// Draws without putting back: a chosen letter leaves the pool, so no position is used twice. The
// length must not exceed the number of letters, since an empty pool would give the distribution
// the bounds 0 and -1; the calls here ask for at most 16 letters out of 30.
QString randomWord(std::mt19937 &rng, int length, const QString &letters)
{
    QString pool = letters;
    QString word;
    for (int i = 0; i < length; ++i) {
        const auto at = std::uniform_int_distribution<qsizetype>(0, pool.size() - 1)(rng);
        word += pool[at];
        pool.remove(at, 1);
    }
    return word;
}

// The rules in their plain form: buckets in order of arrival, the plain fit
// test, a set of said words.
struct Model {
    // Keyed by word length. A bucket keeps repeats and the order of arrival, because the computer
    // says the first fitting word it meets there.
    std::map<int, QStringList> buckets;
    QSet<QString> said;
    // A result can be kept for the whole game because it depends on the word alone: the main word
    // is a constant.
    QHash<QString, bool> fitCache;
    QStringList list1, list2;
    int player = 0, computer = 0;

    bool fits(const QString &word)
    {
        const auto it = fitCache.constFind(word);
        if (it != fitCache.constEnd())
            return it.value();
        const bool result = Reference::CanMakeWord(kMainWord.toUpper(), word);
        fitCache.insert(word, result);
        return result;
    }
    bool known(const QString &word) const
    {
        const auto it = buckets.find(int(word.size()));
        return it != buckets.end() && it->second.contains(word);
    }
    // Words outside 2 to 30 characters are dropped silently, the same range that computerMove
    // searches.
    void add(const QString &word)
    {
        if (word.size() >= 2 && word.size() <= 30)
            buckets[int(word.size())].append(word);
    }
    // Takes the first unsaid fitting word of the longest bucket that has one and scores its
    // length, so a free word of 14 letters goes before any shorter one and adds 14. Returns false,
    // with words and scores unchanged, when nothing is left. Looking up buckets[length] may create
    // empty buckets, which hold nothing for the final check to test.
    bool computerMove()
    {
        for (int length = 30; length >= 2; --length) {
            for (const QString &word : buckets[length]) {
                if (fits(word) && !said.contains(word)) {
                    said.insert(word);
                    list2 << word;
                    computer += length;
                    return true;
                }
            }
        }
        return false;
    }
    // The player's word enters the said set first, so the computer cannot answer with that same
    // word. The result of the reply is ignored, since a missing answer to a said word does not end
    // the game; a pass does.
    void accept(const QString &word)
    {
        said.insert(word);
        list1 << word;
        player += int(word.size());
        computerMove();
    }
};

} // namespace

class TestLongGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thousandsOfMovesToTheEnd()
    {
        // The fixed seed makes a failure repeatable with the same standard library. Another
        // library may draw other words, because the standard does not fix how the distributions
        // use the generator.
        std::mt19937 rng(20240611);
        QStringList dictionary;
        QSet<QString> inDictionary;
        // 3000 words that fit, with some twice, and 300 that do not.
        while (inDictionary.size() < 3000) {
            const QString word =
                randomWord(rng, std::uniform_int_distribution<int>(2, 14)(rng), kMainWord);
            if (!inDictionary.contains(word)) {
                inDictionary.insert(word);
                dictionary << word;
                if (inDictionary.size() % 97 == 0)
                    dictionary << word;
            }
        }
        for (int i = 0; i < 300; ++i) {
            QString word =
                randomWord(rng, std::uniform_int_distribution<int>(2, 8)(rng), kMainWord);
            word += i % 2 ? u'й' : word[0]; // a letter it lacks, or one used twice
            dictionary << word;
        }

        GameFixture f(dictionary, {kMainWord});
        QVERIFY(f.ready());
        Model model;
        for (const QString &word : std::as_const(dictionary))
            model.add(word);
        const QByteArray wordsBefore = f.readBytes(QStringLiteral("words.dat"));
        QByteArray added;

        QCOMPARE(f.start(Level::Easy, kMainWord), StartOutcome::Started);
        QCOMPARE(f.display.mainWord, kMainWord.toUpper());

        int moves = 0;
        int yeses = 0;
        for (int step = 0; step < 3000; ++step) {
            // Of the values drawn, 0 to 9 pass, 10 to 59 say a dictionary word, 60 to 89 a random
            // one that may be unknown, and 90 to 99 one with a letter the main word lacks.
            const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
            ++moves;
            if (kind < 10) {
                // A pass; the computer always has a word this early.
                f.game->pass();
                // This branch skips the score comparison; a difference shows at the next word said
                // or in the final checks.
                QVERIFY(model.computerMove());
                continue;
            }
            QString word;
            if (kind < 60) {
                word = dictionary[std::uniform_int_distribution<qsizetype>(0, dictionary.size() -
                                                                                  1)(rng)];
            } else if (kind < 90) {
                word = randomWord(rng, std::uniform_int_distribution<int>(2, 16)(rng), kMainWord);
            } else {
                word = randomWord(rng, 3, kMainWord) + u'й';
            }
            f.say(word);
            // The order of these tests matters: the 300 unfitting words are in the dictionary too
            // and must still be refused for their letters, and a said word is refused before the
            // dictionary is asked.
            if (!model.fits(word)) {
                QCOMPARE(f.display.status, QStringLiteral("Это слово не подходит"));
            } else if (model.said.contains(word)) {
                QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
            } else if (model.known(word)) {
                model.accept(word);
            } else {
                QVERIFY(f.display.questionShown);
                // The counter goes up with each question, not with each word taken: the third,
                // sixth and so on get a Yes, the others a No, which leaves the model as it was.
                if (++yeses % 3 != 0) {
                    f.game->answerNo();
                } else {
                    f.answerYes();
                    model.add(word);
                    added += DataFile::encode(word) + "\r\n";
                    model.accept(word);
                }
            }
            QCOMPARE(f.game->state().playerScore, model.player);
            QCOMPARE(f.game->state().computerScore, model.computer);
        }
        QVERIFY(f.game->state().gameOn);
        QVERIFY2(model.said.size() > 1000, qPrintable(QString::number(model.said.size())));

        // Passing until the computer has nothing left ends the game.
        while (f.game->state().gameOn) {
            f.game->pass();
            ++moves;
            // The model and the game have to run out of words at the same pass; the check after
            // the loop catches a game that is still on.
            if (!model.computerMove())
                break;
            QVERIFY(moves < 20000);
        }
        QVERIFY(!f.game->state().gameOn);
        QVERIFY(moves > 3000);
        qInfo("moves %d, said %lld (player %lld, computer %lld), scores %d:%d", moves,
              qlonglong(model.said.size()), qlonglong(model.list1.size()),
              qlonglong(model.list2.size()), model.player, model.computer);

        QCOMPARE(f.display.playerWords, model.list1);
        QCOMPARE(f.display.computerWords, model.list2);
        QCOMPARE(f.game->state().playerScore, model.player);
        QCOMPARE(f.game->state().computerScore, model.computer);
        QCOMPARE(f.game->state().usedCount(), model.said.size());
        QCOMPARE(f.display.playerScore, QStringLiteral("Очки:  %1").arg(model.player));
        QCOMPARE(f.display.computerScore, QStringLiteral("Очки:  %1").arg(model.computer));
        // Every fitting word of the dictionary has been said by one side.
        for (const auto &[length, bucket] : model.buckets) {
            for (const QString &word : bucket)
                QVERIFY(!model.fits(word) || model.said.contains(word));
        }
        const QString result = model.player > model.computer ? QStringLiteral("ПОБЕДИЛИ ВЫ!")
                               : model.player == model.computer
                                   ? QStringLiteral("НИЧЬЯ")
                                   : QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!");
        // At the end the verdict takes the place of the main word on the display, while the record
        // below still has to carry the main word itself.
        QCOMPARE(f.display.mainWord, result);
        QCOMPARE(f.records.size(), 1);
        QCOMPARE(f.records[0].level, 1);
        QCOMPARE(f.records[0].margin, model.player - model.computer);
        QCOMPARE(f.records[0].mainWord, kMainWord.toUpper());
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")), wordsBefore + added);
    }
};

QTEST_GUILESS_MAIN(TestLongGame)
#include "tst_long_game.moc"
