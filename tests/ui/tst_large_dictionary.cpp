// The real window with a dictionary of a million words and 100,000 main
// words, made up in a temporary folder: a hard start right after the window
// appears must leave the event loop free, with no stop longer than 50 ms,
// until the computer's first word is on the board; and so must a word
// stored with `Yes` and taken out again in "Мои слова".
#include "BoxDriver.h"
#include "DataFile.h"
#include "Drive.h"
#include "Game.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "NewGameDialog.h"
#include "PollLateness.h"
#include "UiTest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

using namespace Drive;

namespace {

constexpr int kWords = 1'000'000;
// An easy game's main word, and a word of it no random word is.
const QString kEasyMainWord = QStringLiteral("программирование");
const QString kNewWord = QStringLiteral("программа");
constexpr int kMainWords = 100'000;
// Built with AddressSanitizer the same work takes several times as long, and
// its allocator stops every thread now and then; the limit grows with it and
// still fails a start that scores on the window's thread, which takes seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kLongestStopMs = 200;
#else
constexpr qint64 kLongestStopMs = 50;
#endif

// Windows-1251 letters а..я (0xE0..0xFF), drawn with rough Russian
// frequencies so that the counts look like a real dictionary's.
QByteArray randomWord(QRandomGenerator &rng, int minLength, int maxLength)
{
    static const char16_t common[] = u"оооеееаааииннттсслрвкмдпуяызбгчйхжшюцщэфъь";
    const int length = rng.bounded(minLength, maxLength + 1);
    QByteArray word;
    for (int i = 0; i < length; ++i) {
        const char16_t c = common[rng.bounded(static_cast<int>(std::size(common) - 1))];
        word += static_cast<char>(0xE0 + (c - u'а'));
    }
    return word;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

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
    qint64 ownMs() const
    {
        const qint64 queued = std::max<qint64>(0, threadTimes().queuedNs) - queuedNs;
        const qint64 late = PollLateness::sleptPastTimeoutNs() - lateNs;
        return std::max<qint64>(0, wall.nsecsElapsed() - queued - late) / 1'000'000;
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
        m_longest = 0;
        m_longestWall = 0;
        m_longestEnd = 0;
        m_longestRan = 0;
        m_total.start();
        m_clock.start();
        m_times = threadTimes();
        PollLateness::watchThisThread();
        m_late = PollLateness::sleptPastTimeoutNs();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }
    // The longest time between two ticks on the wall clock, whatever its cause.
    qint64 longestWallMs() const { return m_longestWall; }
    // When the longest stop ended, in ms after start().
    qint64 longestEndMs() const { return m_longestEnd; }
    // How much of the longest stop the thread ran; the rest it slept.
    qint64 longestRanMs() const { return m_longestRan; }
    qint64 sinceStartMs() const { return m_total.elapsed(); }

private:
    void tick()
    {
        const qint64 wallNs = m_clock.nsecsElapsed();
        m_clock.start();
        const ThreadTimes times = threadTimes();
        const bool counted = m_times.ranNs >= 0 && times.ranNs >= 0;
        const qint64 queuedNs = counted ? times.queuedNs - m_times.queuedNs : 0;
        const qint64 ranNs = counted ? times.ranNs - m_times.ranNs : -1;
        m_times = times;
        const qint64 late = PollLateness::sleptPastTimeoutNs();
        const qint64 lateNs = late - m_late;
        m_late = late;
        const qint64 stop = std::max<qint64>(0, wallNs - queuedNs - lateNs) / 1'000'000;
        m_longestWall = std::max(m_longestWall, wallNs / 1'000'000);
        if (stop > m_longest) {
            m_longest = stop;
            m_longestEnd = m_total.elapsed();
            m_longestRan = ranNs / 1'000'000;
        }
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_total;
    ThreadTimes m_times;
    qint64 m_late = 0;
    qint64 m_longest = 0;
    qint64 m_longestWall = 0;
    qint64 m_longestEnd = 0;
    qint64 m_longestRan = 0;
};

QString stopText(const StopWatch &watch)
{
    return QStringLiteral(
               "the event loop stopped for %1 ms at most, running %2 ms of them, "
               "ending %3 ms after the start; the longest time between two ticks was %4 ms")
        .arg(watch.longestMs())
        .arg(watch.longestRanMs())
        .arg(watch.longestEndMs())
        .arg(watch.longestWallMs());
}

// Runs the event loop itself (not a test helper that sleeps between its
// rounds) until `done` holds or `ms` have passed.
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

} // namespace

class TestLargeDictionary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_cacheHome;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", m_cacheHome.path().toUtf8());
        QRandomGenerator rng(1000000);
        QByteArray words;
        words.reserve(qsizetype{kWords} * 10);
        for (int i = 0; i < kWords; ++i)
            words += randomWord(rng, 2, 12) + "\r\n";
        writeFile(m_dir.filePath(QStringLiteral("words.dat")), words);
        QByteArray mainWords;
        for (int i = 0; i < kMainWords; ++i)
            mainWords += randomWord(rng, 8, 14) + "\r\n";
        mainWords += DataFile::encode(kEasyMainWord) + "\r\n";
        writeFile(m_dir.filePath(QStringLiteral("mwords.dat")), mainWords);
        UiTest::writeDataFile(m_dir.filePath(QStringLiteral("records.dat")), {});
    }

    void cleanup() { UiTest::closeAllWindows(); }

    void hardStartKeepsTheWindowResponsive()
    {
        QElapsedTimer opening;
        opening.start();
        MainWindow w(m_dir.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        qInfo("first window after %lld ms", static_cast<long long>(opening.elapsed()));

        // The cues are switched off: this measures the game, not the sound
        // system's start on a machine without an audio device.
        click(button(&w, QStringLiteral("Snd")));
        QVERIFY(!w.game().state().soundOn);
        click(button(&w, QStringLiteral("NewGame")));
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        click(button(dialog, QStringLiteral("Diff3")));
        QTest::qWait(100); // the dialog is on the screen

        // From OK on: the clicks run their handlers at once, so the first
        // stop measured is the time OK took.
        StopWatch watch;
        watch.start();
        OwnClock handler;
        handler.start();
        click(button(dialog, QStringLiteral("OK")));
        const qint64 okMs = handler.ownMs();
        qInfo("OK took %lld ms", static_cast<long long>(okMs));
        QVERIFY(okMs <= kLongestStopMs); // it never waits for the threads
        handler.start();
        QVERIFY(w.game().isStartWaiting());
        QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("Выбираю слово..."));
        QVERIFY(dialog && !dialog->isEnabled());
        QVERIFY(!w.game().state().gameOn);

        // The window answers meanwhile: the sound switch turns.
        click(button(&w, QStringLiteral("Snd")));
        qInfo("Snd took %lld ms", static_cast<long long>(handler.ownMs()));
        QVERIFY(w.game().state().soundOn);
        click(button(&w, QStringLiteral("Snd")));
        QVERIFY(!w.game().state().soundOn);

        QElapsedTimer waiting;
        waiting.start();
        QVERIFY(runLoopUntil([&] { return !w.game().isStartWaiting(); }, 280'000));
        const qint64 chosenAt = watch.sinceStartMs();
        qInfo("main word after %lld ms", static_cast<long long>(waiting.elapsed()));
        QVERIFY(w.game().state().gameOn);
        QVERIFY(runLoopUntil([&] { return !dialog; }, 30'000));
        QListWidget *list2 = list(&w, QStringLiteral("List2"));
        // The computer's first word, half a second after the start.
        QVERIFY(runLoopUntil([&] { return list2->count() == 1; }, 30'000));
        qInfo("%s; the word was chosen at %lld ms, the computer's word came at %lld ms",
              qPrintable(stopText(watch)), static_cast<long long>(chosenAt),
              static_cast<long long>(watch.sinceStartMs()));
        QVERIFY2(watch.longestMs() <= kLongestStopMs, qPrintable(stopText(watch)));

        // The next hard start of the run is made at once.
        watch.start();
        startGame(w, 3);
        QVERIFY(w.game().state().gameOn);
        QVERIFY(runLoopUntil([&] { return list2->count() == 1; }, 30'000));
        QVERIFY2(watch.longestMs() <= kLongestStopMs, qPrintable(stopText(watch)));
    }

    // `Yes` appends to a words.dat of a million words, and the word is then
    // taken out again in "Мои слова": neither reads or rewrites the whole
    // file on the window's thread, and the removal leaves the letter index
    // as it is. The computer's answer to the stored word is part of the
    // measure; the removal is measured from the click to the list shown
    // without the word. The delivered copy is the million words, so that
    // the word is the player's own.
    void yesAndRemovalKeepTheWindowResponsive()
    {
        const QString wordsPath = m_dir.filePath(QStringLiteral("words.dat"));
        QTemporaryDir delivered;
        QVERIFY(delivered.isValid());
        for (const char *name : {"words.dat", "mwords.dat"})
            QVERIFY(QFile::copy(m_dir.filePath(QLatin1String(name)), delivered.filePath(name)));
        MainWindow w(GameFolders{m_dir.path(), delivered.path(), false});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        click(button(&w, QStringLiteral("Snd")));
        QVERIFY(runLoopUntil([&] { return w.game().isLoaded(); }, 120'000));
        startGame(w, 1, kEasyMainWord);
        QVERIFY(w.game().state().gameOn);
        say(w, kNewWord);
        QVERIFY(button(&w, QStringLiteral("Yes"))->isVisible());
        const qint64 sizeBefore = QFileInfo(wordsPath).size();

        StopWatch watch;
        watch.start();
        OwnClock handler;
        handler.start();
        click(button(&w, QStringLiteral("Yes")));
        const qint64 yesMs = handler.ownMs();
        qInfo("Yes took %lld ms", static_cast<long long>(yesMs));
        QVERIFY(yesMs <= kLongestStopMs);
        QVERIFY(w.game().dictionary().contains(kNewWord));
        QVERIFY(QFileInfo(wordsPath).size() > sizeBefore);
        QTest::qWait(100);
        QVERIFY2(watch.longestMs() <= kLongestStopMs, qPrintable(stopText(watch)));

        // The window reads both files whole when it opens, which is not measured.
        click(button(&w, QStringLiteral("MyWords")));
        QPointer<MyWordsWindow> myWords = w.myWordsWindow();
        QVERIFY(myWords);
        QVERIFY(QTest::qWaitForWindowExposed(myWords));
        QListWidget *own = list(myWords, QStringLiteral("Words"));
        QCOMPARE(entries(own), QStringList{kNewWord});
        own->setCurrentRow(0);
        BoxDriver boxes;
        boxes.answer(BoxDriver::Answer::Yes);

        // The file's read, rewrite and sync are done on a thread of their
        // own; the window's thread forgets the word and shows the list.
        watch.start();
        handler.start();
        click(button(myWords, QStringLiteral("Remove")));
        qInfo("the click on Remove took %lld ms, the question included",
              static_cast<long long>(handler.ownMs()));
        QVERIFY(w.game().isRemovingOwnWord());
        QVERIFY(runLoopUntil([&] { return !w.game().isRemovingOwnWord(); }, 60'000));
        qInfo("the removal, from the click to the list shown, took %lld ms; %s",
              static_cast<long long>(watch.sinceStartMs()), qPrintable(stopText(watch)));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(entries(own).isEmpty());
        QVERIFY(!w.game().dictionary().contains(kNewWord));
        QCOMPARE(QFileInfo(wordsPath).size(), sizeBefore);
        QTest::qWait(100);
        QVERIFY2(watch.longestMs() <= kLongestStopMs, qPrintable(stopText(watch)));
    }
};

KRONSLOV_UI_TEST_MAIN(TestLargeDictionary, 800, 600, 96)
#include "tst_large_dictionary.moc"
