#include "DataFile.h"
#include "Dictionary.h"
#include "DictionaryFile.h"
#include "Game.h"
#include "GamePlanting.h"
#include "GameReview.h"
#include "HardLevelCounts.h"
#include "LetterFit.h"
#include "NullDisplay.h"
#include "ReferenceAlgorithms.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Benchmarks of the engine on the delivered data (data/ of the source tree)
// and on a synthetic dictionary ten times larger; each is paired with the
// plain algorithm under the same name followed by _Reference.
namespace {

struct DataSet {
    QString folder;      // words.dat and mwords.dat
    QString longestMain; // the longest main word, upper case
};

QString dataDir()
{
    if (const char *dir = std::getenv("KRONSLOV_BENCH_DATA"))
        return QString::fromLocal8Bit(dir);
    return QStringLiteral(KRONSLOV_DATA_DIR);
}

QString longestEntry(const QString &mwordsPath)
{
    QString longest;
    for (const QString &entry : DataFile::readItems(mwordsPath).items) {
        if (entry.size() > longest.size())
            longest = entry;
    }
    return longest.toUpper();
}

const DataSet &delivered()
{
    static const DataSet set{dataDir(), longestEntry(dataDir() + QStringLiteral("/mwords.dat"))};
    return set;
}

// Every delivered word `copies` times: once as it is and the other times with
// one or two letters replaced, so that lengths and letter frequencies stay
// realistic; the first hundred delivered main words.
DataSet makeLarge(QTemporaryDir &dir, int copies)
{
    QRandomGenerator rng(1251);
    const QStringList words = DataFile::readItems(delivered().folder + "/words.dat").items;
    static const QString letters = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    QByteArray out;
    for (int copy = 0; copy < copies; ++copy) {
        for (QString w : words) {
            for (int k = 0; copy > 0 && k < 1 + copy % 2; ++k)
                w[rng.bounded(static_cast<int>(w.size()))] =
                    letters.at(rng.bounded(static_cast<int>(letters.size())));
            out += DataFile::encode(w) + "\r\n";
        }
    }
    QFile f(dir.filePath("words.dat"));
    if (f.open(QIODevice::WriteOnly))
        f.write(out);
    f.close();
    // The plain hard-level choice costs minutes on every delivered main
    // word against this dictionary; a hundred show the same growth.
    QByteArray mwords;
    const QStringList entries = DataFile::readItems(delivered().folder + "/mwords.dat").items;
    for (const QString &entry : entries.first(qMin<qsizetype>(entries.size(), 100)))
        mwords += DataFile::encode(entry) + "\r\n";
    QFile m(dir.filePath("mwords.dat"));
    if (m.open(QIODevice::WriteOnly))
        m.write(mwords);
    return DataSet{dir.path(), delivered().longestMain};
}

// Ten times the delivered words.
const DataSet &large()
{
    static QTemporaryDir dir;
    static const DataSet set = makeLarge(dir, 10);
    return set;
}

// A million words, for the load's figures.
const DataSet &million()
{
    static QTemporaryDir dir;
    static const DataSet set = makeLarge(dir, 23);
    return set;
}

// This process's resident memory now and at its peak since the peak was
// last reset, in bytes, from /proc/self/status.
std::pair<double, double> residentAndPeak()
{
    QFile f(QStringLiteral("/proc/self/status"));
    double rss = 0, hwm = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &l : f.readAll().split('\n')) {
            const QList<QByteArray> fields = l.simplified().split(' ');
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                rss = fields[1].toDouble() * 1024;
            if (fields.size() >= 2 && fields[0] == "VmHWM:")
                hwm = fields[1].toDouble() * 1024;
        }
    }
    return {rss, hwm};
}

// The heap in use, mmapped blocks included: a block over the mmap threshold
// (which moves with earlier frees) leaves uordblks for hblkhd.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Also the heap the loaded table and its index hold, per stored word.
void Load(benchmark::State &state, const DataSet &set)
{
    const QString path = set.folder + "/words.dat";
    for (auto _ : state) {
        Dictionary d;
        benchmark::DoNotOptimize(DictionaryFile::load(d, path).ok);
    }
    const std::size_t before = heapInUse();
    auto d = std::make_unique<Dictionary>();
    DictionaryFile::load(*d, path);
    const std::size_t after = heapInUse();
    state.counters["bytes_per_word"] =
        static_cast<double>(after - before) / static_cast<double>(d->totalCount());
}

// The dictionary's load, or the game's whole start (the dictionary read on
// its thread, then the hard level's counts on another, as the window starts
// them), once: the process's peak memory over it against what stays once it
// is over, both above what the process held before.
void LoadPeak(benchmark::State &state, const DataSet &set, bool wholeStart)
{
    double peak = 0, steady = 0;
    for (auto _ : state) {
        NullDisplay display;
        auto game = std::make_unique<Game>(display, set.folder);
        auto plain = std::make_unique<Dictionary>();
        malloc_trim(0);
        const double before = residentAndPeak().first;
        // Writing 5 resets the peak to the memory resident now.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        if (wholeStart) {
            game->loadInBackground(nullptr);
            game->dictionary();
            QElapsedTimer waited;
            waited.start();
            while (game->hardLevelCounts().isEmpty() && waited.elapsed() < 120'000) {
                game->finishBackgroundWork();
                QThread::msleep(1);
            }
        } else {
            DictionaryFile::load(*plain, set.folder + QStringLiteral("/words.dat"));
        }
        // What freed blocks the allocator still holds is no part of what stays.
        malloc_trim(0);
        const auto [rss, hwm] = residentAndPeak();
        peak = hwm - before;
        steady = rss - before;
        benchmark::DoNotOptimize(game->dictionary().totalCount());
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["steady_MB"] = steady / 1e6;
    state.counters["peak_over_steady"] = steady > 0 ? peak / steady : 0;
}

void Load_Reference(benchmark::State &state, const DataSet &set)
{
    const QString path = set.folder + "/words.dat";
    for (auto _ : state) {
        Reference::Dictionary d;
        d.load(path);
        benchmark::DoNotOptimize(d.Words[5].size());
    }
}

// One fit test of every stored word against the longest main word.
void CanMakeWord(benchmark::State &state, const DataSet &set)
{
    Dictionary d;
    DictionaryFile::load(d, set.folder + "/words.dat");
    // The words taken out once: the fit test alone is timed, not the
    // table's copy of each text.
    QStringList words;
    for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
        for (qsizetype i = 1; i <= d.wordCount(length); ++i)
            words.append(d.words(i, length));
    }
    for (auto _ : state) {
        qsizetype fits = 0;
        for (const QString &w : std::as_const(words))
            fits += LetterFit::fits(set.longestMain, w);
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(state.iterations() * d.totalCount());
}

void CanMakeWord_Reference(benchmark::State &state, const DataSet &set)
{
    Reference::Dictionary d;
    d.load(set.folder + "/words.dat");
    qsizetype total = 0;
    for (auto _ : state) {
        qsizetype fits = 0;
        total = 0;
        for (const QStringList &bucket : d.Words) {
            for (const QString &w : bucket)
                fits += Reference::CanMakeWord(set.longestMain, w);
            total += bucket.size();
        }
        benchmark::DoNotOptimize(fits);
    }
    state.SetItemsProcessed(state.iterations() * total);
}

// The strong computer facing the longest main word after every word it could
// say has been said: the scan meets every candidate and finds nothing.
void AITurnWorst(benchmark::State &state, const DataSet &set)
{
    NullDisplay display;
    Game game(display, set.folder);
    game.load();
    GamePlanting::mainWord(game, set.longestMain);
    for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
        for (qsizetype i = 1; i <= game.dictionary().wordCount(length); ++i) {
            const QString &w = game.dictionary().words(i, length);
            if (LetterFit::fits(set.longestMain, w) && !game.state().usedWords.contains(w))
                GamePlanting::said(game, w);
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game.computerMove());
    state.counters["said"] = static_cast<double>(game.state().usedCount());
}

void AITurnWorst_Reference(benchmark::State &state, const DataSet &set)
{
    Reference::Dictionary d;
    d.load(set.folder + "/words.dat");
    QStringList used;
    for (const QStringList &bucket : d.Words) {
        for (const QString &w : bucket) {
            if (Reference::CanMakeWord(set.longestMain, w) && !used.contains(w))
                used << w;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Reference::findLongestUnsaid(d, set.longestMain, set.longestMain.size(), used));
    state.counters["said"] = static_cast<double>(used.size());
}

// "Закончить игру" on the longest main word, the game's own finish against
// its plain form, a pass after another until the computer has nothing left.
void Finish(benchmark::State &state, const DataSet &set, bool byPasses)
{
    NullDisplay display;
    Game game(display, set.folder);
    game.load();
    qsizetype said = 0;
    for (auto _ : state) {
        GamePlanting::forgetSaid(game);
        GamePlanting::mainWord(game, set.longestMain);
        GamePlanting::running(game);
        if (byPasses) {
            while (game.state().gameOn)
                game.pass();
        } else {
            game.finish();
            // A large dictionary is walked in the background: waited for.
            while (game.isFinishing())
                game.finishBackgroundWork();
        }
        said = game.state().usedCount();
    }
    state.counters["said"] = static_cast<double>(said);
}

StartOutcome startHard(Game &game)
{
    game.askForNewGame();
    return game.start(NewGameSettings{Level::Hard});
}

// A later hard start of the run: mwords.dat read and the choice made, with
// whatever the first start left behind.
void HardLevelChoiceAgain(benchmark::State &state, const DataSet &set)
{
    NullDisplay display;
    Game game(display, set.folder);
    game.load();
    startHard(game);
    for (auto _ : state) {
        game.askForNewGame();
        benchmark::DoNotOptimize(game.start(NewGameSettings{Level::Hard}));
    }
}

// The first hard start of a run, as the player meets it: the cache file of
// an earlier run is there.
void HardLevelChoiceCold(benchmark::State &state, const DataSet &set)
{
    NullDisplay display;
    {
        Game game(display, set.folder);
        game.load();
        startHard(game); // leaves the file
    }
    // Each game is taken down outside the timed part, with the next one made.
    std::unique_ptr<Game> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game = std::make_unique<Game>(display, set.folder);
        game->load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(startHard(*game));
    }
}

// The first hard start of a run that finds no cache file: every entry counted.
void HardLevelChoiceNoCache(benchmark::State &state, const DataSet &set)
{
    NullDisplay display;
    std::unique_ptr<Game> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game = std::make_unique<Game>(display, set.folder);
        game->load();
        QFile::remove(game->countsCachePath());
        state.ResumeTiming();
        benchmark::DoNotOptimize(startHard(*game));
    }
}

// The literal form, a copy and an upper-case conversion in every test.
void HardLevelChoice_Reference(benchmark::State &state, const DataSet &set)
{
    Reference::Dictionary d;
    d.load(set.folder + "/words.dat");
    for (auto _ : state)
        benchmark::DoNotOptimize(Reference::hardLevelChoice(d, set.folder + "/mwords.dat"));
}

// The same walk with the game's count-table fit test: what the index, the
// trie and the cache gain over every word tested without a copy.
void HardLevelChoice_PlainReference(benchmark::State &state, const DataSet &set)
{
    Reference::Dictionary d;
    d.load(set.folder + "/words.dat");
    for (auto _ : state)
        benchmark::DoNotOptimize(Reference::hardLevelChoiceNoCopies(d, set.folder + "/mwords.dat"));
}

// The main word of mwords.dat that makes the most dictionary words.
QString richestEntry(const Dictionary &d, const QString &mwordsPath)
{
    QString richest;
    qsizetype best = -1;
    for (const QString &entry : DataFile::readItems(mwordsPath).items) {
        const qsizetype fits = d.countFits(entry);
        if (fits > best) {
            best = fits;
            richest = entry;
        }
    }
    return richest;
}

// The review of a game on the richest main word after ten words of the
// computer: what the review window reads each time it follows the game.
void Review(benchmark::State &state, const DataSet &set)
{
    NullDisplay display;
    Game game(display, set.folder);
    game.load();
    const QString richest = richestEntry(game.dictionary(), set.folder + "/mwords.dat");
    game.askForNewGame();
    if (game.start(NewGameSettings{Level::Easy, Strength::Strong, QStringLiteral("0"), richest}) !=
        StartOutcome::Started) {
        state.SkipWithError("no game on the richest main word");
        return;
    }
    for (int i = 0; i < 10; ++i)
        game.computerMove();
    qsizetype words = 0;
    for (auto _ : state) {
        const GameReview review = game.review();
        words = review.words.size();
        benchmark::DoNotOptimize(review.unsaid.words);
    }
    state.counters["words"] = static_cast<double>(words);
}

void Review_Reference(benchmark::State &state, const DataSet &set)
{
    Reference::Dictionary d;
    d.load(set.folder + "/words.dat");
    Dictionary indexed;
    DictionaryFile::load(indexed, set.folder + "/words.dat");
    const QString mainWord = richestEntry(indexed, set.folder + "/mwords.dat").toUpper();
    QStringList said;
    qsizetype words = 0;
    for (auto _ : state) {
        // Every word tested, the said words walked for each fitting one.
        QStringList fitting;
        qsizetype unsaid = 0;
        for (int length = 30; length >= 2; --length) {
            for (const QString &w : d.Words[length]) {
                if (Reference::CanMakeWord(mainWord, w) && !fitting.contains(w)) {
                    fitting << w;
                    unsaid += !said.contains(w);
                }
            }
        }
        if (said.isEmpty())
            said = fitting.first(std::min<qsizetype>(10, fitting.size()));
        words = fitting.size();
        benchmark::DoNotOptimize(unsaid);
    }
    state.counters["words"] = static_cast<double>(words);
}

} // namespace

BENCHMARK_CAPTURE(Review, delivered, delivered())->Name("BM_Review")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Review_Reference, delivered, delivered())
    ->Name("BM_Review_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, delivered, delivered())->Name("BM_Load")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load_Reference, delivered, delivered())
    ->Name("BM_Load_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CanMakeWord, delivered, delivered())
    ->Name("BM_CanMakeWord")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CanMakeWord_Reference, delivered, delivered())
    ->Name("BM_CanMakeWord_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AITurnWorst, delivered, delivered())
    ->Name("BM_AITurnWorst")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AITurnWorst_Reference, delivered, delivered())
    ->Name("BM_AITurnWorst_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, delivered, delivered(), false)
    ->Name("BM_Finish")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, delivered, delivered(), true)
    ->Name("BM_Finish_PlainReference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(HardLevelChoiceAgain, delivered, delivered())
    ->Name("BM_HardLevelChoice")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceCold, delivered, delivered())
    ->Name("BM_HardLevelChoice_Cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceNoCache, delivered, delivered())
    ->Name("BM_HardLevelChoice_NoCache")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoice_Reference, delivered, delivered())
    ->Name("BM_HardLevelChoice_Reference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(HardLevelChoice_PlainReference, delivered, delivered())
    ->Name("BM_HardLevelChoice_PlainReference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true); // one sample moved by a factor of five from run to run

BENCHMARK_CAPTURE(LoadPeak, delivered, delivered(), false)
    ->Name("BM_LoadPeak")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(LoadPeak, delivered, delivered(), true)
    ->Name("BM_StartPeak")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Load, large, large())->Name("BM_Load_Large")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load_Reference, large, large())
    ->Name("BM_Load_Large_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CanMakeWord, large, large())
    ->Name("BM_CanMakeWord_Large")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CanMakeWord_Reference, large, large())
    ->Name("BM_CanMakeWord_Large_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AITurnWorst, large, large())
    ->Name("BM_AITurnWorst_Large")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AITurnWorst_Reference, large, large())
    ->Name("BM_AITurnWorst_Large_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Finish, large, large(), false)
    ->Name("BM_Finish_Large")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceAgain, large, large())
    ->Name("BM_HardLevelChoice_Large")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceCold, large, large())
    ->Name("BM_HardLevelChoice_Large_Cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceNoCache, large, large())
    ->Name("BM_HardLevelChoice_Large_NoCache")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoice_Reference, large, large())
    ->Name("BM_HardLevelChoice_Large_Reference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Load, million, million())->Name("BM_Load_Million")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load_Reference, million, million())
    ->Name("BM_Load_Million_Reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadPeak, million, million(), false)
    ->Name("BM_LoadPeak_Million")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(LoadPeak, million, million(), true)
    ->Name("BM_StartPeak_Million")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(HardLevelChoice_PlainReference, large, large())
    ->Name("BM_HardLevelChoice_Large_PlainReference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

namespace {

// Keeps each benchmark's time (the median when it was repeated) and its
// counters, for the targets printed after the table.
class TargetReporter : public benchmark::ConsoleReporter
{
public:
    struct Figure {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Figure> figures;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // The name given to the benchmark, without the suffixes a run
            // adds to it (such as /iterations:1).
            const std::string name = run.run_name.function_name;
            if (!median && figures.count(name) && seenMedian.count(name))
                continue;
            Figure &f = figures[name];
            f.ms = run.GetAdjustedRealTime() * msPerUnit(run.time_unit);
            for (const auto &[key, counter] : run.counters)
                f.counters[key] = counter.value;
            if (median)
                seenMedian[name] = true;
        }
    }

private:
    std::map<std::string, bool> seenMedian;
    static double msPerUnit(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1;
        case benchmark::kSecond:
            return 1e3;
        }
        return 1;
    }
};

#ifdef KRONSLOV_GAME_BINARY
// Milliseconds from starting `program` in `folder` to its first frame, as the
// frame probe reports it; a negative value when it never came.
double msToFirstFrame(const QString &program, const QString &folder, const QString &cacheHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(KRONSLOV_FRAME_PROBE_DIR));
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("kronslovframeprobe"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    if (!env.contains(QStringLiteral("DISPLAY")) &&
        !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray out;
    while (!out.contains("frame") && process.waitForReadyRead(10000))
        out += process.readAllStandardOutput();
    const double ms = out.contains("frame") ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
    process.waitForFinished(10000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The game in a folder of the delivered files against the hello-world
// window, started in turn, eleven times each after one start of each to warm
// the file cache.
void printStartup()
{
    QTemporaryDir folder, cacheHome;
    QDirIterator it(QStringLiteral(KRONSLOV_DATA_DIR), QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), folder.filePath(it.fileName()));
    }
    const QString game = QStringLiteral(KRONSLOV_GAME_BINARY);
    const QString hello = QStringLiteral(KRONSLOV_HELLO_BINARY);
    msToFirstFrame(game, folder.path(), cacheHome.path());
    msToFirstFrame(hello, folder.path(), cacheHome.path());
    std::vector<double> games, hellos;
    for (int i = 0; i < 11; ++i) {
        games.push_back(msToFirstFrame(game, folder.path(), cacheHome.path()));
        hellos.push_back(msToFirstFrame(hello, folder.path(), cacheHome.path()));
    }
    if (*std::min_element(games.begin(), games.end()) < 0 ||
        *std::min_element(hellos.begin(), hellos.end()) < 0) {
        std::printf("  exec to first frame: no frame reported\n");
        return;
    }
    const double g = median(games);
    const double h = median(hellos);
    std::printf("  %-46s %9.2f x   (game %.1f ms, hello-world %.1f ms, medians of 11;\n"
                "  %-46s            spread game %.1f..%.1f, hello %.1f..%.1f)\n",
                "exec to first frame, game / hello-world", g / h, g, h, "",
                *std::min_element(games.begin(), games.end()),
                *std::max_element(games.begin(), games.end()),
                *std::min_element(hellos.begin(), hellos.end()),
                *std::max_element(hellos.begin(), hellos.end()));
    std::printf("  %-46s %9.2f ms  (target <= 20: %s)\n", "exec to first frame, game - hello-world",
                g - h, g - h <= 20 ? "met" : "MISSED");
}
#endif

void printTargets(const TargetReporter &reporter)
{
    const auto &f = reporter.figures;
    const auto has = [&](const char *name) { return f.count(name) != 0; };
    std::printf("\nTargets and ratios (this run; delivered data but for _Large):\n");
    const auto line = [](const char *what, double value, const char *unit, double target) {
        std::printf("  %-46s %9.2f %-3s (target <= %g: %s)\n", what, value, unit, target,
                    value <= target ? "met" : "MISSED");
    };
    if (has("BM_Load") && has("BM_Load_Reference")) {
        line("BM_Load / BM_Load_Reference", f.at("BM_Load").ms / f.at("BM_Load_Reference").ms, "x",
             1.5);
        const auto &counters = f.at("BM_Load").counters;
        if (counters.count("bytes_per_word"))
            line("dictionary and index, bytes a word", counters.at("bytes_per_word"), "B", 200);
    }
    if (has("BM_Load"))
        line("BM_Load, 44 K words", f.at("BM_Load").ms, "ms", 5);
    if (has("BM_Load_Million"))
        line("BM_Load_Million", f.at("BM_Load_Million").ms, "ms", 150);
    if (has("BM_Load_Million") && has("BM_Load_Million_Reference"))
        std::printf("  %-46s %9.2f x\n", "BM_Load_Million / its plain reference",
                    f.at("BM_Load_Million").ms / f.at("BM_Load_Million_Reference").ms);
    // The load alone, and the start: the load with the copy the hard
    // level's counting works on, and the counting's own trie.
    for (const char *peak :
         {"BM_LoadPeak", "BM_LoadPeak_Million", "BM_StartPeak", "BM_StartPeak_Million"}) {
        if (!has(peak) || !f.at(peak).counters.count("peak_over_steady"))
            continue;
        const auto &c = f.at(peak).counters;
        const std::string what = std::string(peak) + ": peak / steady memory";
        line(what.c_str(), c.at("peak_over_steady"), "x", 1.3);
        std::printf("  %-46s            (peak %.0f MB, steady %.0f MB above the start)\n", "",
                    c.at("peak_MB"), c.at("steady_MB"));
    }
    if (has("BM_HardLevelChoice"))
        line("BM_HardLevelChoice", f.at("BM_HardLevelChoice").ms, "ms", 2);
    if (has("BM_HardLevelChoice_Cold"))
        line("BM_HardLevelChoice_Cold (first hard start)", f.at("BM_HardLevelChoice_Cold").ms, "ms",
             5);
    if (has("BM_HardLevelChoice_Cold") && has("BM_HardLevelChoice_NoCache"))
        std::printf("  %-46s %9.2f x\n", "BM_HardLevelChoice_NoCache / _Cold",
                    f.at("BM_HardLevelChoice_NoCache").ms / f.at("BM_HardLevelChoice_Cold").ms);
    // The review window reads the review at every move; with the window's
    // own drawing it has to stay well under 100 ms.
    if (has("BM_Review"))
        line("BM_Review (the richest main word)", f.at("BM_Review").ms, "ms", 10);
    if (has("BM_Review") && has("BM_Review_Reference"))
        std::printf("  %-46s %9.0f x\n", "BM_Review_Reference / BM_Review",
                    f.at("BM_Review_Reference").ms / f.at("BM_Review").ms);
    if (has("BM_Finish") && has("BM_Finish_PlainReference"))
        std::printf("  %-46s %9.0f x   (%.2f ms; the passes %.0f ms, median of 5)\n",
                    "BM_Finish_PlainReference / BM_Finish",
                    f.at("BM_Finish_PlainReference").ms / f.at("BM_Finish").ms,
                    f.at("BM_Finish").ms, f.at("BM_Finish_PlainReference").ms);
    if (has("BM_Finish") && has("BM_Finish_Large"))
        std::printf("  %-46s %9.2f x   (ten times the words: linear is about x10)\n",
                    "BM_Finish_Large / BM_Finish",
                    f.at("BM_Finish_Large").ms / f.at("BM_Finish").ms);
    // The hard choice against both plain forms, on both data sets: a
    // reference counts every entry from nothing, as a start without the
    // cache file does; the first start with the file is what a player meets.
    for (const char *data : {"", "_Large"}) {
        const std::string choice = std::string("BM_HardLevelChoice") + data;
        const std::string literal = choice + "_Reference";
        const std::string plain = choice + "_PlainReference";
        for (const std::string &reference : {literal, plain}) {
            for (const char *start : {"_NoCache", "_Cold"}) {
                const std::string game = choice + start;
                if (!has(reference.c_str()) || !has(game.c_str()))
                    continue;
                const std::string what = reference + " / " + start;
                // The literal form copies and rebuilds every word on every
                // test, which the game never did: its ratio is no claim.
                std::printf("  %-46s %9.0f x%s\n", what.c_str(), f.at(reference).ms / f.at(game).ms,
                            reference == literal ? "   (literal form: copies every word)" : "");
            }
        }
        // How much of the literal form's gap its copies make.
        if (has(literal.c_str()) && has(plain.c_str())) {
            const std::string what = literal + " / _PlainReference";
            std::printf("  %-46s %9.2f x\n", what.c_str(), f.at(literal).ms / f.at(plain).ms);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The cache files of the hard level go to a folder of this run only.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTargets(reporter);
#ifdef KRONSLOV_GAME_BINARY
    printStartup();
#endif
    benchmark::Shutdown();
    return 0;
}
