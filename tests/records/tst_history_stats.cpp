// The player's record made from the history: tallies per level and
// strength, runs, the chart's margins, the daily run and the collection.
#include "DataFile.h"
#include "DayResults.h"
#include "Dictionary.h"
#include "DictionaryFile.h"
#include "FixtureFiles.h"
#include "HistoryCsv.h"
#include "HistoryFixture.h"
#include "HistoryStats.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace HistoryFixture;

namespace {

// Games from a script, oldest first: 'W' won by 5, 'L' lost by 3, 'D' a
// draw, 'N' and 'C' cut short by a new game and by the close (won by 9 on
// the board, which must count nowhere).
QList<StoredGame> scripted(const QString &script, Level level = Level::Easy,
                           Strength strength = Strength::Strong)
{
    QList<StoredGame> newestFirst;
    int n = 0;
    for (const QChar c : script) {
        GameResult g;
        switch (c.toLatin1()) {
        case 'W':
            g = scored(n, level, strength, 15, 10);
            break;
        case 'L':
            g = scored(n, level, strength, 7, 10);
            break;
        case 'D':
            g = scored(n, level, strength, 10, 10);
            break;
        case 'N':
            g = scored(n, level, strength, 19, 10, GameEnding::CutShortByNewGame);
            break;
        default:
            g = scored(n, level, strength, 19, 10, GameEnding::CutShortByClose);
            break;
        }
        newestFirst.prepend({++n, g});
    }
    return newestFirst;
}

} // namespace

class TestHistoryStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tallyAndRuns_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("expected"); // finished won lost drawn cut current longest
        QTest::addColumn<int>("best");            // INT_MIN for none
        QTest::newRow("none") << "" << QList<int>{0, 0, 0, 0, 0, 0, 0} << INT_MIN;
        QTest::newRow("only cut short") << "NC" << QList<int>{0, 0, 0, 0, 2, 0, 0} << INT_MIN;
        QTest::newRow("run goes on") << "WWLWWW" << QList<int>{6, 5, 1, 0, 0, 3, 3} << 5;
        QTest::newRow("run ended") << "WWWLW" << QList<int>{5, 4, 1, 0, 0, 1, 3} << 5;
        QTest::newRow("a draw ends a run") << "WWDW" << QList<int>{4, 3, 0, 1, 0, 1, 2} << 5;
        QTest::newRow("cut short breaks nothing")
            << "WNWCW" << QList<int>{3, 3, 0, 0, 2, 3, 3} << 5;
        QTest::newRow("all lost") << "LLL" << QList<int>{3, 0, 3, 0, 0, 0, 0} << -3;
    }

    void tallyAndRuns()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, expected);
        QFETCH(int, best);
        const HistoryStats stats =
            HistoryStats::of(scripted(script, Level::Medium, Strength::Weak), QDate(2026, 3, 1));
        const HistoryStats::Tally &t = stats.tally(Level::Medium, Strength::Weak);
        QCOMPARE((QList<int>{t.finished, t.won, t.lost, t.drawn, t.cutShort, t.currentRun,
                             t.longestRun}),
                 expected);
        QCOMPARE(t.bestMargin.value_or(INT_MIN), best);
        if (t.finished > 0) {
            QCOMPARE(t.winRate(), double(t.won) / t.finished);
            // Cut-short games' 19 points count in no average.
            QCOMPARE(t.averagePoints(),
                     (15.0 * t.won + 7.0 * t.lost + 10.0 * t.drawn) / t.finished);
        }
        // The other tallies saw nothing; the total saw the same.
        for (const HistoryStats::Tally &other : stats.tallies)
            if (&other != &t)
                QCOMPARE(other.finished + other.cutShort, 0);
        QCOMPARE(stats.total.won, t.won);
        QCOMPARE(stats.total.longestRun, t.longestRun);
    }

    // Each game counts for its own level and strength only.
    void levelsApart()
    {
        QList<StoredGame> games = scripted("WWL", Level::Easy, Strength::Strong);
        games = scripted("LW", Level::Hard, Strength::Weak) + games;
        const HistoryStats stats = HistoryStats::of(games, QDate(2026, 3, 1));
        QCOMPARE(stats.tally(Level::Easy, Strength::Strong).won, 2);
        QCOMPARE(stats.tally(Level::Easy, Strength::Strong).lost, 1);
        QCOMPARE(stats.tally(Level::Hard, Strength::Weak).won, 1);
        QCOMPARE(stats.tally(Level::Hard, Strength::Weak).currentRun, 1);
        QCOMPARE(stats.tally(Level::Hard, Strength::Strong).finished, 0);
        QCOMPARE(stats.total.finished, 5);
    }

    // The chart: the last fifty finished games, oldest first.
    void recentMargins()
    {
        QList<StoredGame> games;
        for (int i = 0; i < 70; ++i) {
            games.prepend({i + 1, scored(i, Level::Easy, Strength::Strong, i, 30)});
            if (i % 7 == 0)
                games.prepend({1000 + i, scored(i, Level::Easy, Strength::Strong, 99, 0,
                                                GameEnding::CutShortByNewGame)});
        }
        const HistoryStats stats = HistoryStats::of(games, QDate(2026, 3, 1));
        QCOMPARE(stats.recentMargins.size(), HistoryStats::ChartGames);
        QCOMPARE(stats.recentMargins.first(), 20 - 30);
        QCOMPARE(stats.recentMargins.last(), 69 - 30);
    }

    // The rank figures: finished games with a rank and no hint, per step;
    // the best and the median; hinted games counted apart, cut short or
    // not; games kept before ranks counted in none. Counted one game at a
    // time (add) as of the whole list.
    void rankFigures_data()
    {
        // Oldest first: a step, "h" hinted, "c" cut short, "u" no rank kept.
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QList<int>>("perStep");
        QTest::addColumn<int>("best");    // -1 for none
        QTest::addColumn<int>("typical"); // -1 for none
        QTest::addColumn<int>("hinted");
        QTest::newRow("none") << QStringList{} << QList<int>{0, 0, 0, 0, 0, 0, 0} << -1 << -1 << 0;
        QTest::newRow("only games kept before ranks")
            << QStringList{"u", "u"} << QList<int>{0, 0, 0, 0, 0, 0, 0} << -1 << -1 << 0;
        QTest::newRow("odd count: the middle one")
            << QStringList{"1", "3", "3", "0", "5"} << QList<int>{1, 1, 0, 2, 0, 1, 0} << 5 << 3
            << 0;
        QTest::newRow("even count: the lower middle one")
            << QStringList{"1", "4", "2", "6"} << QList<int>{0, 1, 1, 0, 1, 0, 1} << 6 << 2 << 0;
        QTest::newRow("hinted and cut-short games count in no rank")
            << QStringList{"2", "6h", "6c", "5hc", "u", "2"} << QList<int>{0, 0, 2, 0, 0, 0, 0} << 2
            << 2 << 2;
        QTest::newRow("only hinted")
            << QStringList{"4h"} << QList<int>{0, 0, 0, 0, 0, 0, 0} << -1 << -1 << 1;
    }
    void rankFigures()
    {
        QFETCH(QStringList, games);
        QFETCH(QList<int>, perStep);
        QFETCH(int, best);
        QFETCH(int, typical);
        QFETCH(int, hinted);
        QList<StoredGame> newestFirst;
        for (qsizetype i = 0; i < games.size(); ++i) {
            const QString &code = games[i];
            GameResult g = scored(int(i), Level::Hard, Strength::Strong, 5, 10,
                                  code.contains(u'c') ? GameEnding::CutShortByClose
                                                      : GameEnding::ComputerOutOfWords);
            g.hints = code.contains(u'h') ? 2 : 0;
            if (code != QStringLiteral("u")) {
                g.rank = code.left(1).toInt();
                g.possiblePoints = 100;
            }
            newestFirst.prepend({i + 1, g});
        }
        const QDate today(2026, 3, 1);
        HistoryStats grown = HistoryStats::of({}, today);
        for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
            grown.add(*it, today);
        const HistoryStats whole = HistoryStats::of(newestFirst, today);
        for (const HistoryStats *stats : {&whole, static_cast<const HistoryStats *>(&grown)}) {
            const HistoryStats::Tally &t = stats->tally(Level::Hard, Strength::Strong);
            QCOMPARE(t.ranks, perStep);
            QCOMPARE(t.bestRank().value_or(-1), best);
            QCOMPARE(t.typicalRank().value_or(-1), typical);
            QCOMPARE(t.hinted, hinted);
            QCOMPARE(stats->total.ranks, perStep);
            QCOMPARE(stats->tally(Level::Hard, Strength::Weak).rankedGames(), 0);
        }
    }

    // The rank's columns come last, so that a reader of the older ones
    // finds them where they were; a game kept before ranks has none.
    void csvRankColumns()
    {
        StoredGame ranked{1, scored(1, Level::Easy, Strength::Strong, 7, 20)};
        ranked.game.possiblePoints = 72;
        ranked.game.rank = 3;
        ranked.game.hints = 2;
        StoredGame old{2, scored(2, Level::Easy, Strength::Strong, 2, 5)};
        const QStringList lines =
            QString::fromUtf8(HistoryCsv::encode({ranked, old}, {})).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 4);
        const QStringList header = lines[0].split(u',');
        QCOMPARE(header.size(), 19);
        QCOMPARE(header.value(15), QStringLiteral("Из архива"));
        QCOMPARE(header.mid(16), (QStringList{"Возможные очки", "Ранг", "Подсказки"}));
        QCOMPARE(lines[1].split(u',').mid(8),
                 (QStringList{"-13", "поражение", "компьютеру нечего сказать", "", "", "", "", "",
                              "72", "Знаток", "2"}));
        QCOMPARE(lines[2].split(u',').mid(16), (QStringList{"", "", "0"}));
    }

    void dailyRun_data()
    {
        // Days of March 2026: +n won by n, -n lost, r a replay (won), c cut
        // short (won on the board), a from the archive (won), m played out
        // after its date's midnight.
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<int>("today");
        // days, won, the current and longest runs of wins, the best margin,
        // the current and longest runs of days played
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("three days running, today played")
            << QStringList{"1:+2", "2:+4", "3:+1"} << 3 << QList<int>{3, 3, 3, 3, 4, 3, 3};
        QTest::newRow("yesterday's run still open")
            << QStringList{"1:+2", "2:+4"} << 3 << QList<int>{2, 2, 2, 2, 4, 2, 2};
        QTest::newRow("a missed day ends both")
            << QStringList{"1:+2", "2:+4", "4:+1"} << 4 << QList<int>{3, 3, 1, 2, 4, 1, 2};
        QTest::newRow("over once a day is missed")
            << QStringList{"1:+2", "2:+4"} << 4 << QList<int>{2, 2, 0, 2, 4, 0, 2};
        QTest::newRow("a loss ends the wins, not the days played")
            << QStringList{"1:+2", "2:-4", "3:+1"} << 3 << QList<int>{3, 2, 1, 1, 2, 3, 3};
        QTest::newRow("lost every day: still a run of days played")
            << QStringList{"1:-2", "2:-4", "3:-1", "4:-6"} << 5 << QList<int>{4, 0, 0, 0, -1, 4, 4};
        QTest::newRow("replays and cut-short games count not")
            << QStringList{"1:+2", "1:r+9", "2:c+9", "2:+1", "3:r+9"} << 3
            << QList<int>{2, 2, 2, 2, 2, 2, 2};
        QTest::newRow("a day only cut short is a gap")
            << QStringList{"1:+2", "2:c+9", "3:-1"} << 3 << QList<int>{2, 1, 0, 1, 2, 1, 1};
        QTest::newRow("an archive game fills no gap")
            << QStringList{"1:+2", "2:a+9", "3:+1"} << 3 << QList<int>{2, 2, 1, 1, 2, 1, 1};
        QTest::newRow("an archive game of a counted day changes nothing")
            << QStringList{"1:-2", "2:-1", "1:a+9", "2:a+9"} << 3
            << QList<int>{2, 0, 0, 0, -1, 2, 2};
        QTest::newRow("played out after midnight: counts for its date")
            << QStringList{"1:+2", "2:m-3", "3:+1"} << 3 << QList<int>{3, 2, 1, 1, 2, 3, 3};
    }

    void dailyRun()
    {
        QFETCH(QStringList, days);
        QFETCH(int, today);
        QFETCH(QList<int>, expected);
        QList<StoredGame> games;
        int n = 0;
        for (const QString &day : days) {
            const QStringList parts = day.split(u':');
            QString result = parts[1];
            const QChar mark = result.front();
            if (mark.isLetter())
                result.remove(0, 1);
            const int margin = result.toInt();
            GameResult g =
                scored(n, Level::Medium, Strength::Strong, 10 + margin, 10,
                       mark == u'c' ? GameEnding::CutShortByNewGame : GameEnding::Finished);
            g.dailyDate = QDate(2026, 3, parts[0].toInt());
            g.dailyReplay = mark == u'r';
            g.dailyArchive = mark == u'a';
            if (mark == u'm') {
                g.startedAt = g.dailyDate.startOfDay().addSecs(24 * 3600 - 60);
                g.endedAt = g.startedAt.addSecs(300);
            }
            games.prepend({++n, g});
        }
        // An ordinary game between them changes nothing.
        games.prepend({++n, scored(n, Level::Medium, Strength::Strong, 0, 30)});
        const HistoryStats stats = HistoryStats::of(games, QDate(2026, 3, today));
        const HistoryStats::Daily &d = stats.daily;
        const QList<int> found{
            d.days,           d.won,           d.currentRun, d.longestRun, d.bestMargin.value_or(0),
            d.played.current, d.played.longest};
        QCOMPARE(found, expected);

        // Counted one game at a time, as a window open meanwhile does, the
        // same.
        HistoryStats added = HistoryStats::of({}, QDate(2026, 3, today));
        for (auto it = games.crbegin(); it != games.crend(); ++it)
            added.add(*it, QDate(2026, 3, today));
        QCOMPARE(added.daily.played.current, d.played.current);
        QCOMPARE(added.daily.played.longest, d.played.longest);
        QCOMPARE(added.daily.days, d.days);
    }

    // What each date shows in the archive: its day's game, else the first
    // of it played out from the archive; never a replay or a cut-short game.
    void dayResults_data()
    {
        // Games oldest first: date:mark+margin, as dailyRun; the expected
        // "date:margin" or "date:a margin" for each date shown.
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the day's game") << QStringList{"1:+2"} << QStringList{"1:2"};
        QTest::newRow("a replay and a cut-short game show nothing")
            << QStringList{"1:r+5", "2:c+9"} << QStringList{};
        QTest::newRow("from the archive, the first of them")
            << QStringList{"3:a-4", "3:a+6"} << QStringList{"3:a-4"};
        QTest::newRow("the day's game outranks the archive's, whichever came first")
            << QStringList{"4:a+6", "4:-1", "5:-2", "5:a+3"} << QStringList{"4:-1", "5:-2"};
        QTest::newRow("the day's first game, not its replay")
            << QStringList{"6:-3", "6:r+8"} << QStringList{"6:-3"};
    }
    void dayResults()
    {
        QFETCH(QStringList, games);
        QFETCH(QStringList, expected);
        QList<StoredGame> newestFirst;
        int n = 0;
        for (const QString &game : games) {
            const QStringList parts = game.split(u':');
            QString result = parts[1];
            const QChar mark = result.front();
            if (mark.isLetter())
                result.remove(0, 1);
            GameResult g =
                scored(n, Level::Medium, Strength::Strong, 10 + result.toInt(), 10,
                       mark == u'c' ? GameEnding::CutShortByClose : GameEnding::ComputerOutOfWords);
            g.dailyDate = QDate(2026, 3, parts[0].toInt());
            g.dailyReplay = mark == u'r';
            g.dailyArchive = mark == u'a';
            newestFirst.prepend({++n, g});
        }
        newestFirst.prepend({++n, scored(n, Level::Medium, Strength::Strong, 40, 10)});
        QStringList found;
        const QMap<QDate, DayResult> results = DayResults::of(newestFirst);
        for (auto it = results.cbegin(); it != results.cend(); ++it)
            found << QStringLiteral("%1:%2%3")
                         .arg(it.key().day())
                         .arg(it->archive ? QStringLiteral("a") : QString())
                         .arg(it->margin());
        QCOMPARE(found, expected);
    }

    // The player's different words, the longest, and how many of them the
    // dictionary holds now.
    void csvField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "кот"
                               << "кот";
        QTest::newRow("comma") << "кот, пёс"
                               << "\"кот, пёс\"";
        QTest::newRow("quote") << "a\"b"
                               << "\"a\"\"b\"";
        QTest::newRow("negative number") << "-3"
                                         << "-3";
        QTest::newRow("decimal") << "-2.5"
                                 << "-2.5";
        QTest::newRow("formula =") << "=1+2+3@4"
                                   << "'=1+2+3@4";
        QTest::newRow("formula +") << "+1"
                                   << "'+1";
        QTest::newRow("formula -") << "-1+2"
                                   << "'-1+2";
        QTest::newRow("formula @") << "@SUM(A1)"
                                   << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1"
                             << "'\t=1";
        QTest::newRow("carriage return") << "\r=1"
                                         << "\"'\r=1\"";
        QTest::newRow("formula with a comma") << "=A1,B1"
                                              << "\"'=A1,B1\"";
        QTest::newRow("= inside") << "а=б"
                                  << "а=б";
        QTest::newRow("empty") << ""
                               << "";
    }

    // What a spreadsheet would run as a formula is written as text.
    void csvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(HistoryCsv::field(text), written);
    }

    // A hand-edited main word and own words that look like formulas come
    // out as text in the whole file; the margin stays a number.
    void csvFileHoldsNoFormula()
    {
        StoredGame s;
        s.id = 7;
        s.game = scored(1, Level::Easy, Strength::Strong, 2, 5);
        s.game.mainWord = QStringLiteral("=1+2+3@4");
        const QHash<qint64, QList<SaidWord>> words{{7,
                                                    {{QStringLiteral("=1+2"), Speaker::Player},
                                                     {QStringLiteral("@3+4"), Speaker::Computer}}}};
        const QStringList lines =
            QString::fromUtf8(HistoryCsv::encode({s}, words)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        const QStringList fields = lines[1].split(u',');
        QCOMPARE(fields.value(5), QStringLiteral("'=1+2+3@4"));
        QCOMPARE(fields.value(8), QStringLiteral("-3"));
        QCOMPARE(fields.value(13), QStringLiteral("'=1+2"));
        QCOMPARE(fields.value(14), QStringLiteral("'@3+4"));
        for (const QString &f : fields)
            QVERIFY2(f.isEmpty() || !QStringLiteral("=+@").contains(f.front()), qPrintable(f));
    }

    // The archive's mark is the last column: blank for an ordinary game,
    // нет for the day's own, да for one from the archive.
    void csvArchiveMark_data()
    {
        QTest::addColumn<bool>("daily");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("mark");
        QTest::newRow("an ordinary game") << false << false << "";
        QTest::newRow("the day's own") << true << false << "нет";
        QTest::newRow("from the archive") << true << true << "да";
    }
    void csvArchiveMark()
    {
        QFETCH(bool, daily);
        QFETCH(bool, archive);
        QFETCH(QString, mark);
        StoredGame s;
        s.id = 3;
        s.game = scored(1, Level::Medium, Strength::Strong, 2, 5);
        if (daily)
            s.game.dailyDate = QDate(2026, 3, 1);
        s.game.dailyArchive = archive;
        const QStringList lines =
            QString::fromUtf8(
                HistoryCsv::encode({s}, {{3, {{QStringLiteral("кот"), Speaker::Player}}}}))
                .split(QStringLiteral("\r\n"));
        const QStringList header = lines[0].split(u',');
        const QStringList fields = lines[1].split(u',');
        QCOMPARE(header.size(), fields.size());
        // The rank's three columns come after it.
        QCOMPARE(header.value(header.size() - 4), QStringLiteral("Из архива"));
        QCOMPARE(fields.value(fields.size() - 4), mark);
        QCOMPARE(fields.value(fields.size() - 6), QStringLiteral("кот"));
    }

    void collection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.dat"));
        writeAll(path, DataFile::encode(QStringLiteral("кот\r\nнос\r\nслон\r\nкот\r\nколос\r\n")));
        Dictionary dictionary;
        QVERIFY(DictionaryFile::load(dictionary, path).ok);
        const HistoryStats::Collection c =
            HistoryStats::collection({"кот", "колос", "сорок", "нос", "ров"}, dictionary);
        QCOMPARE(c.words, 5);
        QCOMPARE(c.longest, QStringLiteral("колос")); // the first of two of five letters
        QCOMPARE(c.inDictionary, 3);                  // сорок and ров were taken out since
        QCOMPARE(c.dictionaryWords, 5);

        // Counted from the words as taken, on another thread, while the
        // table changes: a word taken out since the load is not counted, one
        // added is, and the later changes are not seen.
        QCOMPARE(dictionary.removeFromTable(QStringLiteral("нос")), 1);
        QVERIFY(dictionary.addToTable(QStringLiteral("ров")));
        const CountableWords taken = dictionary.countable();
        QVERIFY(dictionary.addToTable(QStringLiteral("сорок")));
        QCOMPARE(dictionary.removeFromTable(QStringLiteral("кот")), 2);
        const QStringList said{"кот", "колос", "сорок", "нос", "ров"};
        HistoryStats::Collection counted;
        std::thread([&] { counted = HistoryStats::collection(said, taken); }).join();
        QCOMPARE(counted.inDictionary, 3); // кот, колос, ров
        QCOMPARE(counted.dictionaryWords, 5);
        const HistoryStats::Collection now = HistoryStats::collection(said, dictionary);
        QCOMPARE(now.inDictionary, 3); // колос, сорок, ров
        QCOMPARE(now.dictionaryWords, dictionary.totalCount());
    }
};

QTEST_GUILESS_MAIN(TestHistoryStats)
#include "tst_history_stats.moc"
