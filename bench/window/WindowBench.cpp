// The window's thread with a dictionary of a million words and 100,000 main
// words, made up in a temporary folder: how long the event loop stops at a
// hard start right after the window appears (until the computer's first word
// is on the board), at the next hard start, at a word stored with `Yes`, and
// at its removal in "Мои слова". Printed as figures with their targets; the
// tests assert the property behind them (the work is on other threads), not
// the time.
#include "BoxDriver.h"
#include "DataFile.h"
#include "Drive.h"
#include "FixtureFiles.h"
#include "Game.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "NewGameDialog.h"
#include "PollLateness.h"
#include "RandomWords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Drive;

namespace {

constexpr int kWords = 1'000'000;
constexpr int kMainWords = 100'000;
const QString kEasyMainWord = QStringLiteral("программирование");
const QString kNewWord = QStringLiteral("программа");
constexpr double kLongestStopTargetMs = 50;

// What the scheduler counts for this thread (/proc/thread-self/schedstat):
// the time it ran and the time it waited, runnable, for a processor, in ns;
// -1 where the kernel does not keep them.
struct ThreadTimes {
    qint64 ranNs = -1;
    qint64 queuedNs = -1;
};

ThreadTimes threadTimes()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return {};
    bool ranOk = false;
    bool queuedOk = false;
    const ThreadTimes times{fields[0].toLongLong(&ranOk), fields[1].toLongLong(&queuedOk)};
    return ranOk && queuedOk ? times : ThreadTimes{};
}

// A moment on this thread's clocks, to tell later how much of the time since
// was the thread's own: the wall clock less its waits for a processor and
// the time the kernel let it sleep in a poll past the timeout it asked for.
struct OwnClock {
    QElapsedTimer wall;
    qint64 queuedNs = 0;
    qint64 lateNs = 0;

    void start()
    {
        PollLateness::watchThisThread();
        wall.start();
        queuedNs = std::max<qint64>(0, threadTimes().queuedNs);
        lateNs = PollLateness::sleptPastTimeoutNs();
    }
    double ownMs() const
    {
        const qint64 queued = std::max<qint64>(0, threadTimes().queuedNs) - queuedNs;
        const qint64 late = PollLateness::sleptPastTimeoutNs() - lateNs;
        return double(std::max<qint64>(0, wall.nsecsElapsed() - queued - late)) / 1e6;
    }
};

// The longest time between two ticks of a 5 ms timer: how long the event
// loop was kept from its events. On a shared machine the thread also stands
// in the run queue while other programs have the processors, and the kernel
// may wake the idle loop long after the timeout it asked for; that time is
// none of the window's doing and is taken out of each stop. Time the thread
// runs, or sleeps on a lock or a wait, stays in: a handler that blocks the
// loop is measured in full.
class StopWatch : public QObject
{
public:
    StopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &StopWatch::tick);
    }
    void start()
    {
        m_longestNs = 0;
        m_clock.start();
        m_times = threadTimes();
        PollLateness::watchThisThread();
        m_late = PollLateness::sleptPastTimeoutNs();
        m_timer.start();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }

private:
    void tick()
    {
        const qint64 wallNs = m_clock.nsecsElapsed();
        m_clock.start();
        const ThreadTimes times = threadTimes();
        const bool counted = m_times.ranNs >= 0 && times.ranNs >= 0;
        const qint64 queuedNs = counted ? times.queuedNs - m_times.queuedNs : 0;
        m_times = times;
        const qint64 late = PollLateness::sleptPastTimeoutNs();
        const qint64 lateNs = late - m_late;
        m_late = late;
        m_longestNs = std::max(m_longestNs, std::max<qint64>(0, wallNs - queuedNs - lateNs));
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    ThreadTimes m_times;
    qint64 m_late = 0;
    qint64 m_longestNs = 0;
};

// Runs the event loop itself until `done` holds or `ms` have passed.
template <typename Done>
bool runLoopUntil(Done done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

bool allMet = true;

void line(const char *what, double value, double target)
{
    const bool met = value <= target;
    allMet = allMet && met;
    // Padded by characters, not bytes: a Cyrillic letter is two bytes.
    const QByteArray label = QString::fromUtf8(what).leftJustified(66).toUtf8();
    std::printf("  %s %9.2f ms (target <= %g: %s)\n", label.constData(), value, target,
                met ? "met" : "MISSED");
}

void require(bool ok, const char *what)
{
    if (!ok)
        qFatal("window bench: %s", what);
}

void hardStarts(const QString &folder)
{
    MainWindow w(folder);
    w.show();
    require(QTest::qWaitForWindowExposed(&w), "the window did not show");
    // The cues are off: this measures the game, not the sound system.
    click(button(&w, QStringLiteral("Snd")));
    click(button(&w, QStringLiteral("NewGame")));
    QPointer<NewGameDialog> dialog = w.newGameDialog();
    require(dialog, "no new-game dialog");
    click(button(dialog, QStringLiteral("Diff3")));
    runLoopUntil([] { return false; }, 100); // the dialog is on the screen

    StopWatch watch;
    watch.start();
    OwnClock handler;
    handler.start();
    click(button(dialog, QStringLiteral("OK")));
    const double okMs = handler.ownMs();
    require(runLoopUntil([&] { return !w.game().isStartWaiting(); }, 280'000),
            "the hard start never ended");
    QListWidget *list2 = list(&w, QStringLiteral("List2"));
    require(runLoopUntil([&] { return list2->count() == 1; }, 30'000),
            "the computer never answered");
    line("hard start right after the window: OK's handler", okMs, kLongestStopTargetMs);
    line("  longest stop until the computer's first word", watch.longestMs(), kLongestStopTargetMs);

    watch.start();
    startGame(w, 3);
    require(runLoopUntil([&] { return list2->count() == 1; }, 30'000),
            "the computer never answered the second start");
    line("the next hard start: longest stop until the computer's word", watch.longestMs(),
         kLongestStopTargetMs);
}

void yesAndRemoval(const QString &folder)
{
    QTemporaryDir delivered;
    for (const char *name : {"words.dat", "mwords.dat"})
        QFile::copy(QDir(folder).filePath(QLatin1String(name)), delivered.filePath(name));
    MainWindow w(GameFolders{folder, delivered.path(), false});
    w.show();
    require(QTest::qWaitForWindowExposed(&w), "the window did not show");
    click(button(&w, QStringLiteral("Snd")));
    require(runLoopUntil([&] { return w.game().isLoaded(); }, 120'000), "no load");
    startGame(w, 1, kEasyMainWord);
    say(w, kNewWord);

    StopWatch watch;
    watch.start();
    OwnClock handler;
    handler.start();
    click(button(&w, QStringLiteral("Yes")));
    const double yesMs = handler.ownMs();
    runLoopUntil([] { return false; }, 100);
    line("Yes with a million words: its handler", yesMs, kLongestStopTargetMs);
    line("  longest stop in the 100 ms after it (the computer's answer in)", watch.longestMs(),
         kLongestStopTargetMs);

    click(button(&w, QStringLiteral("MyWords")));
    QPointer<MyWordsWindow> myWords = w.myWordsWindow();
    require(myWords && QTest::qWaitForWindowExposed(myWords), "no own-words window");
    // Its files are read in the background.
    require(runLoopUntil([&] { return !myWords->isReading(); }, 60'000), "never read");
    QListView *own = view(myWords, QStringLiteral("Words"));
    own->setCurrentIndex(own->model()->index(0, 0));
    BoxDriver boxes;
    boxes.answer(BoxDriver::Answer::Yes);
    watch.start();
    click(button(myWords, QStringLiteral("Remove")));
    require(runLoopUntil([&] { return !w.game().isRemovingOwnWord(); }, 60'000),
            "the removal never ended");
    runLoopUntil([] { return false; }, 100);
    line("removal in \"Мои слова\": longest stop, question included", watch.longestMs(),
         kLongestStopTargetMs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtWarningMsg || !text.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QTemporaryDir folder, cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    QApplication app(argc, argv);

    QRandomGenerator rng(1000000);
    QByteArray words;
    words.reserve(qsizetype{kWords} * 10);
    for (int i = 0; i < kWords; ++i)
        words += randomWord(rng, 2, 12) + "\r\n";
    writeOrStop(folder.filePath(QStringLiteral("words.dat")), words);
    QByteArray mainWords;
    for (int i = 0; i < kMainWords; ++i)
        mainWords += randomWord(rng, 8, 14) + "\r\n";
    mainWords += DataFile::encode(kEasyMainWord) + "\r\n";
    writeOrStop(folder.filePath(QStringLiteral("mwords.dat")), mainWords);
    writeOrStop(folder.filePath(QStringLiteral("records.dat")), QByteArray());

    std::printf("\nThe window's thread with a million words and 100,000 main words (the time\n"
                "the thread waited for a processor, or slept past a poll's timeout, left out):\n");
    hardStarts(folder.path());
    yesAndRemoval(folder.path());
    std::printf("  %s\n", allMet ? "every target met" : "a target MISSED");
    return 0;
}
