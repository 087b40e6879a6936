// The history's costs on the window's thread: keeping one game (against
// appending one line to a data file, the cheapest write the game makes),
// opening "Статистика" on a history of 10,000 games (against showing an
// empty window), and keeping the running game after every move with
// 100,000 games stored (against the same moves in a game that keeps
// nothing). Printed as figures with their targets, medians of a run.
#include "DataFile.h"
#include "Game.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "MainWindow.h"
#include "NullDisplay.h"
#include "StatsWindow.h"
#include "StopWatch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msOf(const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Runs the window's thread until a pass finds nothing to do: the updates
// posted, the item views' layout timers, the paints they call for.
void settle()
{
    for (int pass = 0; pass < 10000; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            return;
    }
}

// Calls `painted` at each paint of the window it watches.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> painted)
        : m_painted(std::move(painted))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_painted;
};

void line(const char *what, double value, const char *unit, double target)
{
    std::printf("  %-46s %9.2f %-3s (target <= %g: %s)\n", what, value, unit, target,
                value <= target ? "met" : "MISSED");
}

// A played game's worth: thirty words of the dictionary, the player's and
// the computer's in turn.
GameResult playedGame(const QStringList &words, QRandomGenerator &random, int n)
{
    GameResult g;
    g.level = Level(1 + n % 3);
    g.strength = n % 4 == 0 ? Strength::Weak : Strength::Strong;
    g.mainWord = QStringLiteral("ДОСТОПРИМЕЧАТЕЛЬНОСТЬ");
    for (int i = 0; i < 30; ++i) {
        const QString &w = words[random.bounded(int(words.size()))];
        const Speaker speaker = i % 2 == 0 ? Speaker::Player : Speaker::Computer;
        g.words.append({w, speaker});
        (speaker == Speaker::Player ? g.playerScore : g.computerScore) += int(w.size());
    }
    g.ending = n % 7 == 0 ? GameEnding::CutShortByNewGame : GameEnding::Finished;
    g.endedAt = QDateTime::currentDateTimeUtc().addSecs(-600LL * (10000 - n));
    g.startedAt = g.endedAt.addSecs(-300);
    return g;
}

// SQLite's own floor for keeping a game: one transaction of 31 rows (a game
// and its thirty words) in write-ahead logging with synchronous=NORMAL, on
// a file beside the history, bound values, nothing read first. Medians of
// `samples` transactions into a table that grows as the history does.
double sqliteFloorMs(const QString &folder, int rows, int samples)
{
    std::vector<double> ms;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("floor.sqlite")));
        if (!db.open())
            return -1;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, game INTEGER, word TEXT)"));
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO t (game, word) VALUES (?, ?)"));
        for (int sample = 0; sample < samples; ++sample) {
            ms.push_back(msOf([&] {
                db.transaction();
                for (int row = 0; row < rows; ++row) {
                    insert.bindValue(0, sample);
                    insert.bindValue(1, QStringLiteral("слово%1").arg(row));
                    insert.exec();
                }
                db.commit();
            }));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's remarks on window hints say nothing here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtWarningMsg || !text.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    QTemporaryDir folder, reference;
    for (const char *name : {"words.dat", "mwords.dat", "records.dat"})
        QFile::copy(QStringLiteral(KRONSLOV_DATA_DIR "/") + QLatin1String(name),
                    folder.filePath(QLatin1String(name)));
    const QStringList words =
        DataFile::readItems(folder.filePath(QStringLiteral("words.dat"))).items;
    QRandomGenerator random(22);

    std::printf("\nThe history (history.sqlite, a real SQLite):\n");
    // On the writer's thread: the first game's end opens the file (the SQL
    // plugin, the schema, a look at every page), the others write.
    std::vector<double> records, appends;
    double first = 0;
    {
        HistoryStore store(folder.path());
        first = msOf([&] { store.record(playedGame(words, random, 0)); });
        for (int i = 1; i < 10000; ++i) {
            const GameResult g = playedGame(words, random, i);
            const double ms = msOf([&] { store.record(g); });
            if (i % 50 == 0) {
                records.push_back(ms);
                appends.push_back(msOf([&] {
                    DataFile::appendLine(reference.filePath(QStringLiteral("words.dat")),
                                         QStringLiteral("слово%1").arg(i));
                }));
            }
        }
    }
    // On the window's thread: the game's end handed to the listener.
    std::vector<double> handovers;
    {
        QTemporaryDir other;
        HistoryListener listener(other.path(), {});
        for (int i = 0; i < 200; ++i) {
            const GameResult g = playedGame(words, random, i);
            handovers.push_back(msOf([&] { listener.gameEnded(g); }));
            if (i % 10 == 0)
                listener.waitForWrites();
        }
    }
    line("keeping a game: the window's thread (handover)",
         *std::max_element(handovers.begin(), handovers.end()), "ms", 5);
    std::printf("  %-46s %9.3f ms  (median of 200; the worst is above)\n", "", median(handovers));
    line("keeping a game: writer's thread, first (opens)", first, "ms", 100);
    line("keeping a game: writer's thread (10,000 kept)", median(records), "ms", 5);
    std::printf("  %-46s %9.2f x   (a line appended to a data file: %.3f ms)\n",
                "keeping a game / appending a line", median(records) / median(appends),
                median(appends));
    const double floor = sqliteFloorMs(reference.path(), 31, 200);
    std::printf("  %-46s %9.2f x   (SQLite's floor, 31 rows in one WAL transaction,\n"
                "  %-46s            synchronous=NORMAL: %.3f ms, median of 200)\n",
                "keeping a game / SQLite's floor", median(records) / floor, "", floor);

    // The window on those 10,000 games, and then on 100,000: from the button
    // to its first frame, its figures read meanwhile on a thread of its own;
    // and a game kept while it is open, read and counted alone.
    MainWindow main(folder.path());
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "the window was never exposed\n");
    main.loadResult();
    struct Opened {
        double open = 0;
        double filled = 0;
        double empty = 0;
        double kept = 0;
        double openStop = 0;
        double keptPainted = 0;
        double keptStop = 0;
    };
    const auto readDone = [](StatsWindow *stats) {
        while (stats->isReading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    int next = 200000;
    const auto measureWindow = [&main, &readDone, &words, &random, &next, &folder]() {
        std::vector<double> opens, filled, empties, kept, keptPainted, openStops, keptStops;
        StopWatch stops(1);
        for (int i = 0; i < 5; ++i) {
            StatsWindow *stats = nullptr;
            QElapsedTimer sinceOpen;
            settle();
            stops.start();
            opens.push_back(msOf([&] {
                sinceOpen.start();
                stats = new StatsWindow(main.history(), main.game(), &main, main.screen());
                stats->show();
                if (!QTest::qWaitForWindowExposed(stats))
                    std::fprintf(stderr, "the window was never exposed\n");
                QCoreApplication::processEvents();
            }));
            readDone(stats);
            settle();
            filled.push_back(double(sinceOpen.nsecsElapsed()) / 1e6);
            openStops.push_back(stops.stop());
            // A game kept as the writer keeps it, then the window told.
            {
                HistoryStore writer(folder.path());
                writer.record(playedGame(words, random, next++));
            }
            // From the news of it to its figures shown, and on to the window's
            // next paint; what the open left is painted first.
            settle();
            QElapsedTimer sinceNews;
            double shown = -1, painted = -1;
            PaintWatch paint([&] {
                if (shown >= 0 && painted < 0)
                    painted = double(sinceNews.nsecsElapsed()) / 1e6;
            });
            stats->installEventFilter(&paint);
            const QMetaObject::Connection onShown =
                QObject::connect(stats, &StatsWindow::readShown,
                                 [&] { shown = double(sinceNews.nsecsElapsed()) / 1e6; });
            stops.start();
            sinceNews.start();
            main.history().close();
            stats->refresh();
            while (stats->isReading() || painted < 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            keptStops.push_back(stops.stop());
            QObject::disconnect(onShown);
            stats->removeEventFilter(&paint);
            kept.push_back(shown);
            keptPainted.push_back(painted);
            empties.push_back(msOf([&] {
                auto *empty = new QWidget(&main, Qt::Dialog);
                empty->show();
                if (!QTest::qWaitForWindowExposed(empty))
                    std::fprintf(stderr, "the window was never exposed\n");
                QCoreApplication::processEvents();
            }));
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != &main)
                    w->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return Opened{.open = median(opens),
                      .filled = median(filled),
                      .empty = median(empties),
                      .kept = median(kept),
                      .openStop = median(openStops),
                      .keptPainted = median(keptPainted),
                      .keptStop = median(keptStops)};
    };
    const Opened tenThousand = measureWindow();
    line("opening the statistics window, 10,000 games", tenThousand.open, "ms", 100);
    std::printf("  %-46s %9.2f x   (an empty window: %.2f ms, medians of 5)\n",
                "opening it / an empty window", tenThousand.open / tenThousand.empty,
                tenThousand.empty);
    std::printf("  %-46s %9.2f ms  (read on its own thread, shown meanwhile)\n",
                "  its figures filled in, 10,000 games", tenThousand.filled);
    line("  the window's longest stop meanwhile", tenThousand.openStop, "ms", 50);
    line("a game kept with it open, 10,000 games", tenThousand.kept, "ms", 5);
    std::printf("  %-46s %9.2f ms  (its figures read and shown, above; then its paint)\n",
                "  the window painted with it", tenThousand.keptPainted);
    std::printf("  %-46s %9.2f ms\n", "  the window's longest stop meanwhile",
                tenThousand.keptStop);
    {
        HistoryStore store(folder.path());
        for (int i = 10000; i < 100000; ++i)
            store.record(playedGame(words, random, i));
    }
    const Opened hundredThousand = measureWindow();
    line("opening the statistics window, 100,000 games", hundredThousand.open, "ms", 50);
    std::printf("  %-46s %9.2f ms  (read on its own thread, shown meanwhile)\n",
                "  its figures filled in, 100,000 games", hundredThousand.filled);
    line("  the window's longest stop meanwhile", hundredThousand.openStop, "ms", 50);
    line("a game kept with it open, 100,000 games", hundredThousand.kept, "ms", 5);
    std::printf("  %-46s %9.2f ms  (its figures read and shown, above; then its paint)\n",
                "  the window painted with it", hundredThousand.keptPainted);
    std::printf("  %-46s %9.2f ms\n", "  the window's longest stop meanwhile",
                hundredThousand.keptStop);

    // The running game kept after every move, the writer busy with the
    // 100,000 games' file meanwhile: two games of the same main words, the
    // same moves, one with the history's keeper and one without.
    {
        NullDisplay display;
        Game keeping(display, folder.path());
        Game plain(display, folder.path());
        keeping.load();
        plain.load();
        HistoryListener listener(folder.path(), {});
        keeping.setKeeper(&listener);
        std::vector<double> kept, bare, handovers;
        for (int round = 0; kept.size() < 400; ++round) {
            for (Game *g : {&keeping, &plain}) {
                g->setClock([round] { return 1000 * round; });
                g->start(NewGameSettings{Level::Medium, Strength::Strong, QStringLiteral("30")});
            }
            const QStringList fitting = plain.dictionary().fittingWords(plain.state().banner);
            for (auto it = fitting.crbegin(); it != fitting.crend() && kept.size() < 400; ++it) {
                if (!plain.state().gameOn || plain.state().usedWords.contains(*it))
                    continue;
                bare.push_back(msOf([&] { plain.say(*it); }));
                kept.push_back(msOf([&] { keeping.say(*it); }));
                if (const std::optional<GameSnapshot> now = keeping.snapshot())
                    handovers.push_back(msOf([&] { listener.keep(*now); }));
            }
        }
        listener.waitForWrites();
        line("keeping the running game, a move's handover", median(handovers), "ms", 1);
        std::printf("  %-46s %9.3f ms  (the worst of %zu, 100,000 games stored)\n", "",
                    *std::max_element(handovers.begin(), handovers.end()), handovers.size());
        const double cost = median(kept) - median(bare);
        line("keeping it: a move's cost on the window's thread", std::max(cost, 0.0), "ms", 1);
        std::printf("  %-46s %9.2f x   (a move kept / the same move kept nowhere: %.3f ms,\n"
                    "  %-46s            medians of %zu)\n",
                    "a move with the game kept / without", median(kept) / median(bare),
                    median(bare), "", bare.size());
    }
    return 0;
}
