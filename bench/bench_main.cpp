#include "DataFile.h"
#include "Dictionary.h"
#include "Game.h"
#include "MainModule.h"
#include "NullDisplay.h"
#include "ReferenceAlgorithms.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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

// Every delivered word ten times: once as it is and nine times with one or two
// letters replaced, so that lengths and letter frequencies stay realistic; the
// first hundred delivered main words.
const DataSet &large()
{
    static QTemporaryDir dir;
    static const DataSet set = [] {
        QRandomGenerator rng(1251);
        const QStringList words = DataFile::readItems(delivered().folder + "/words.dat").items;
        static const QString letters = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");
        QByteArray out;
        for (int copy = 0; copy < 10; ++copy) {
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
    }();
    return set;
}

void Load(benchmark::State &state, const DataSet &set)
{
    const QString path = set.folder + "/words.dat";
    for (auto _ : state) {
        Dictionary d;
        benchmark::DoNotOptimize(d.load(path).ok);
    }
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
    d.load(set.folder + "/words.dat");
    for (auto _ : state) {
        qsizetype fits = 0;
        for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
            for (qsizetype i = 1; i <= d.WordCount(length); ++i)
                fits += MainModule::CanMakeWord(set.longestMain, d.Words(i, length));
        }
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
    display.mainWord = set.longestMain;
    for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length) {
        for (qsizetype i = 1; i <= game.dictionary().WordCount(length); ++i) {
            const QString &w = game.dictionary().Words(i, length);
            if (MainModule::CanMakeWord(set.longestMain, w) && !game.state().UsedWords.contains(w))
                game.state().UsedWords.append(w);
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game.AITurn());
    state.counters["said"] = static_cast<double>(game.state().UsedCount());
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

// The hard level's start: mwords.dat read and every entry scored.
void HardLevelChoice(benchmark::State &state, const DataSet &set)
{
    NullDisplay display;
    Game game(display, set.folder);
    game.load();
    for (auto _ : state) {
        game.NewFormLoad();
        benchmark::DoNotOptimize(game.OKClick(StartRequest{QStringLiteral("0"), 3, QString()}));
    }
}

// The first hard-level start after the load, which also builds the letter
// trie that later starts reuse.
void HardLevelChoiceCold(benchmark::State &state, const DataSet &set)
{
    for (auto _ : state) {
        state.PauseTiming();
        NullDisplay display;
        Game game(display, set.folder);
        game.load();
        game.NewFormLoad();
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.OKClick(StartRequest{QStringLiteral("0"), 3, QString()}));
    }
}

void HardLevelChoice_Reference(benchmark::State &state, const DataSet &set)
{
    Reference::Dictionary d;
    d.load(set.folder + "/words.dat");
    for (auto _ : state)
        benchmark::DoNotOptimize(Reference::hardLevelChoice(d, set.folder + "/mwords.dat"));
}

} // namespace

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
BENCHMARK_CAPTURE(HardLevelChoice, delivered, delivered())
    ->Name("BM_HardLevelChoice")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceCold, delivered, delivered())
    ->Name("BM_HardLevelChoice_Cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoice_Reference, delivered, delivered())
    ->Name("BM_HardLevelChoice_Reference")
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
BENCHMARK_CAPTURE(HardLevelChoice, large, large())
    ->Name("BM_HardLevelChoice_Large")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoiceCold, large, large())
    ->Name("BM_HardLevelChoice_Large_Cold")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLevelChoice_Reference, large, large())
    ->Name("BM_HardLevelChoice_Large_Reference")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
