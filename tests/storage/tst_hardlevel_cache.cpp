// The hard level's scores kept for the run and in the cache file: whatever
// the file holds, the choice is the one a recount gives.
#include "CountsCache.h"
#include "Dictionary.h"
#include "FixtureFiles.h"
#include "GameFixture.h"
#include "HardLevelCounts.h"
#include "LetterFit.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

// The main words score 2, 6 and 2 from this dictionary: the second is chosen.
const QStringList kWords = {QStringLiteral("рот"), QStringLiteral("торт"), QStringLiteral("порт"),
                            QStringLiteral("тор"), QStringLiteral("кот"),  QStringLiteral("ток"),
                            QStringLiteral("сок"), QStringLiteral("рок")};
const QStringList kMainWords = {QStringLiteral("торт"), QStringLiteral("портик"),
                                QStringLiteral("скорлупа")};

qint64 recount(const Dictionary &d, const QString &mainWord)
{
    qint64 count = 0;
    for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
        for (qsizetype i = 1; i <= d.wordCount(length); ++i)
            count += LetterFit::fits(mainWord, d.words(i, length));
    }
    return count;
}

QString hardChoice(GameFixture &f)
{
    if (f.start(Level::Hard) != StartOutcome::Started)
        return QStringLiteral("<refused>");
    return f.display.mainWord;
}

} // namespace

class TestHardLevelCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cacheHome;

private Q_SLOTS:
    // A word stored (or taken out) changes each main word's count as a
    // recount of the whole dictionary would: an anagram of a main word, as
    // long as it, fits it; the main word itself and a longer word do not.
    void storedWordChangesCountsAsARecount_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qint64>("delta");
        QTest::newRow("an anagram, as long as the main word") << "автор" << qint64(1);
        QTest::newRow("an anagram in capitals") << "АВТОР" << qint64(1);
        QTest::newRow("the main word itself") << "товар" << qint64(1);
        QTest::newRow("a shorter word") << "вор" << qint64(1);
        QTest::newRow("a longer word") << "товары" << qint64(1);
        QTest::newRow("a letter too many") << "автоор" << qint64(1);
        QTest::newRow("two copies taken out") << "рот" << qint64(-2);
    }
    void storedWordChangesCountsAsARecount()
    {
        QFETCH(QString, word);
        QFETCH(qint64, delta);
        const QStringList mainWords{"товар", "ротор", "тор"};
        Dictionary dictionary;
        for (const QString &w : QStringList{"тор", "рот", "рот", "вата", "ров"})
            dictionary.addToTable(w);
        HardLevelCounts counts;
        for (const QString &m : mainWords)
            counts.set(m, dictionary.countFits(m));
        counts.adjust(word, delta);
        for (qint64 i = 0; i < delta; ++i)
            dictionary.addToTable(word);
        if (delta < 0)
            dictionary.removeFromTable(word);
        for (const QString &m : mainWords)
            QCOMPARE(*counts.count(m), dictionary.countFits(m));
    }

    void initTestCase()
    {
        QVERIFY(m_cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", m_cacheHome.path().toUtf8());
    }

    void cacheFolder_data()
    {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath() + QStringLiteral("/.cache/kronslov");
        QTest::newRow("absolute") << QByteArray("/tmp/xdg") << QStringLiteral("/tmp/xdg/kronslov");
        QTest::newRow("relative is ignored") << QByteArray("cache") << home;
        QTest::newRow("empty") << QByteArray("") << home;
    }
    void cacheFolder()
    {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", xdg);
        const QString folder = CountsCache::folder();
        qputenv("XDG_CACHE_HOME", saved);
        QCOMPARE(folder, expected);
    }

    // The first start counts and writes the file; a second run chooses from
    // it, and the file is what a recount gives.
    void secondRunChoosesFromTheFile()
    {
        DiskGameFixture first(kWords, kMainWords);
        QVERIFY(first.ready());
        const QString path = first.game->countsCachePath();
        QVERIFY(path.startsWith(m_cacheHome.path()));
        QFile::remove(path);
        QCOMPARE(hardChoice(first), QStringLiteral("ПОРТИК"));
        QVERIFY(QFile::exists(path));

        Game second(first.display, first.dir.path());
        QVERIFY(second.load().ok);
        const CountsCache::Key key{second.dictionary().contentKey(),
                                   CountsCache::entriesKey(kMainWords)};
        const auto counts = CountsCache::read(path, key, kMainWords.size());
        QVERIFY(counts.has_value());
        QCOMPARE(*counts, (std::vector<qint64>{2, 6, 2}));
        second.askForNewGame();
        QCOMPARE(second.start(NewGameSettings{Level::Hard}), StartOutcome::Started);
        QCOMPARE(first.display.mainWord, QStringLiteral("ПОРТИК"));
    }

    // Files that must not be used. Each would choose "скорлупа" if it were
    // believed; the choice stays the recount's, and the file is rewritten.
    void badFileIsIgnoredAndRewritten_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("foreign: another dictionary, valid checksum") << 0;
        QTest::newRow("stale: other main words, valid checksum") << 1;
        QTest::newRow("damaged: a score changed, old checksum") << 2; // would choose "торт"
        QTest::newRow("truncated") << 3;
        QTest::newRow("garbage") << 4;
        QTest::newRow("empty") << 5;
        QTest::newRow("wrong number of scores, valid checksum") << 6;
        QTest::newRow("a folder in its place") << 7;
    }
    void badFileIsIgnoredAndRewritten()
    {
        QFETCH(int, kind);
        DiskGameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        const QString path = f.game->countsCachePath();
        QFile::remove(path);
        QDir(path).removeRecursively();
        const CountsCache::Key good{f.game->dictionary().contentKey(),
                                    CountsCache::entriesKey(kMainWords)};
        const std::vector<qint64> lies{0, 0, 9};
        switch (kind) {
        case 0:
            QVERIFY(CountsCache::write(path, {QByteArray("3-1-2"), good.entries}, lies));
            break;
        case 1:
            QVERIFY(CountsCache::write(
                path, {good.words, CountsCache::entriesKey({QStringLiteral("кот")})}, lies));
            break;
        case 2: {
            QVERIFY(CountsCache::write(path, good, {2, 6, 2}));
            QByteArray bytes = readAll(path);
            bytes.replace("\n6\n", "\n0\n");
            writeAll(path, bytes);
            break;
        }
        case 3: {
            QVERIFY(CountsCache::write(path, good, lies));
            const QByteArray bytes = readAll(path);
            writeAll(path, bytes.left(bytes.size() - 20));
            break;
        }
        case 4:
            writeAll(path, QByteArray("kronslov hard-level counts 1\n9\n9\n9\n"));
            break;
        case 5:
            writeAll(path, QByteArray());
            break;
        case 6:
            QVERIFY(CountsCache::write(path, good, {0, 0, 9, 9}));
            break;
        case 7:
            QVERIFY(QDir().mkpath(path));
            break;
        }
        QCOMPARE(hardChoice(f), QStringLiteral("ПОРТИК"));
        if (kind == 7)
            return; // nothing can be written where a folder stands
        QCOMPARE(CountsCache::read(path, good, kMainWords.size()),
                 std::optional(std::vector<qint64>{2, 6, 2}));
    }

    // Words added during play change exactly the scores a recount changes,
    // and the file follows.
    void addedWordsUpdateTheScoresAsARecount()
    {
        QRandomGenerator rng(1612);
        const QString letters = QStringLiteral("порткилсуа");
        QStringList words, mainWords;
        auto text = [&](int minLength, int maxLength) {
            QString t;
            const int n = rng.bounded(minLength, maxLength + 1);
            for (int i = 0; i < n; ++i)
                t += letters.at(rng.bounded(static_cast<int>(letters.size())));
            return t;
        };
        for (int i = 0; i < 300; ++i)
            words << text(2, 6);
        for (int i = 0; i < 60; ++i)
            mainWords << text(5, 9);
        // On disk: the last step is the cache file that a new run reads.
        DiskGameFixture f(words, mainWords);
        QVERIFY(f.ready());
        QFile::remove(f.game->countsCachePath());
        hardChoice(f);
        for (int added = 0; added < 25; ++added) {
            QString w = text(2, 7);
            if (added % 5 == 0)
                w = mainWords.at(rng.bounded(static_cast<int>(mainWords.size()))); // never itself
            // Asked about, as if said: Yes stores what the word box holds.
            GamePlanting::questionOpen(*f.game);
            f.display.wordBox = w;
            f.answerYes();
            QVERIFY(f.game->dictionary().contains(w));
        }
        for (const QString &m : mainWords)
            QCOMPARE(f.game->hardLevelCounts().count(m),
                     std::optional(recount(f.game->dictionary(), m)));
        // A new run takes the file written after the last word.
        Game next(f.display, f.dir.path());
        QVERIFY(next.load().ok);
        const QStringList entries = DataFile::readItems(f.path(QStringLiteral("mwords.dat"))).items;
        const auto counts = CountsCache::read(
            f.game->countsCachePath(),
            {next.dictionary().contentKey(), CountsCache::entriesKey(entries)}, entries.size());
        QVERIFY(counts.has_value());
        for (qsizetype i = 0; i < entries.size(); ++i)
            QCOMPARE(counts->at(static_cast<std::size_t>(i)),
                     recount(next.dictionary(), entries.at(i)));
    }

    // A main word added at the easy level gets its score at once.
    void addedMainWordIsScored()
    {
        GameFixture f(kWords, kMainWords); // in memory: no counts kept from before
        QVERIFY(f.ready());
        QVERIFY(!f.memory->countWrites());
        hardChoice(f);
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("ПОРТСОК")), StartOutcome::Started);
        QCOMPARE(f.game->hardLevelCounts().count(QStringLiteral("портсок")),
                 std::optional(recount(f.game->dictionary(), QStringLiteral("портсок"))));
        QCOMPARE(hardChoice(f), QStringLiteral("ПОРТСОК")); // 7, above 6
    }

    // The content key ignores order and sees every stored word.
    void contentKey()
    {
        Dictionary a, b, c;
        for (const QString &w : kWords)
            a.addToTable(w);
        for (auto it = kWords.crbegin(); it != kWords.crend(); ++it)
            b.addToTable(*it);
        for (const QString &w : kWords.mid(1))
            c.addToTable(w);
        QCOMPARE(a.contentKey(), b.contentKey());
        QVERIFY(a.contentKey() != c.contentKey());
        c.addToTable(kWords.first());
        QCOMPARE(a.contentKey(), c.contentKey());
        c.addToTable(kWords.first()); // a duplicate counts
        QVERIFY(a.contentKey() != c.contentKey());
    }
};

QTEST_GUILESS_MAIN(TestHardLevelCache)
#include "tst_hardlevel_cache.moc"
