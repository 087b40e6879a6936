// The real window with a dictionary of a million words and 100,000 main
// words, made up in a temporary folder: a hard start right after the window
// appears leaves the counting to another thread, and the window answers
// while that work is held at a latch the test controls, so no machine's
// speed decides the outcome; the same for a word stored with `Yes` and taken
// out again in "Мои слова". How long the loop stops is `make bench`'s
// (bench/window).
#include "BoxDriver.h"
#include "DataFile.h"
#include "Drive.h"
#include "FixtureFiles.h"
#include "Game.h"
#include "JobLatch.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "NewGameDialog.h"
#include "RandomWords.h"
#include "UiTest.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using namespace Drive;

namespace {

constexpr int kWords = 1'000'000;
// An easy game's main word, and a word of it no random word is.
const QString kEasyMainWord = QStringLiteral("программирование");
const QString kNewWord = QStringLiteral("программа");
constexpr int kMainWords = 100'000;

// Whether the window's event loop serves an event posted now, while the
// game's work is held: a loop blocked on that work never would.
bool servesPostedEvents()
{
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (served)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
    return served;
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
        writeAll(m_dir.filePath(QStringLiteral("words.dat")), words);
        QByteArray mainWords;
        for (int i = 0; i < kMainWords; ++i)
            mainWords += randomWord(rng, 8, 14) + "\r\n";
        mainWords += DataFile::encode(kEasyMainWord) + "\r\n";
        writeAll(m_dir.filePath(QStringLiteral("mwords.dat")), mainWords);
        UiTest::writeDataFile(m_dir.filePath(QStringLiteral("records.dat")), {});
    }

    void cleanup() { UiTest::closeAllWindows(); }

    void hardStartKeepsTheWindowResponsive()
    {
        // The counting of the main words waits at the latch from the start.
        JobLatch::hold(JobLatch::Work::Counting);
        MainWindow w(m_dir.path());
        // Released before the window goes, even after a failed check: the
        // game's end waits for its jobs.
        const auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::Counting); });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The cues are switched off: this is the game, not the sound
        // system's start on a machine without an audio device.
        click(button(&w, QStringLiteral("Snd")));
        QVERIFY(!w.game().state().soundOn);
        click(button(&w, QStringLiteral("NewGame")));
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        click(button(dialog, QStringLiteral("Diff3")));
        click(button(dialog, QStringLiteral("OK")));
        // OK returned with the start waiting for the counts, which are held.
        QVERIFY(w.game().isStartWaiting());
        QCOMPARE(label(&w, QStringLiteral("Status"))->text(), QStringLiteral("Выбираю слово..."));
        QVERIFY(dialog && !dialog->isEnabled());
        QVERIFY(!w.game().state().gameOn);

        // The window answers meanwhile: its loop serves what is posted, and
        // the sound switch turns.
        QVERIFY(
            runLoopUntil([] { return JobLatch::waiting(JobLatch::Work::Counting) > 0; }, 120'000));
        QVERIFY(servesPostedEvents());
        click(button(&w, QStringLiteral("Snd")));
        QVERIFY(w.game().state().soundOn);
        click(button(&w, QStringLiteral("Snd")));
        QVERIFY(!w.game().state().soundOn);
        QVERIFY(w.game().isStartWaiting());

        JobLatch::release(JobLatch::Work::Counting);
        QVERIFY(runLoopUntil([&] { return !w.game().isStartWaiting(); }, 280'000));
        QVERIFY(w.game().state().gameOn);
        QVERIFY(runLoopUntil([&] { return !dialog; }, 30'000));
        QListWidget *list2 = list(&w, QStringLiteral("List2"));
        // The computer's first word, half a second after the start.
        QVERIFY(runLoopUntil([&] { return list2->count() == 1; }, 30'000));

        // The next hard start of the run is made at once: nothing is waited for.
        startGame(w, 3);
        QVERIFY(w.game().state().gameOn);
        QVERIFY(!w.game().isStartWaiting());
        QVERIFY(runLoopUntil([&] { return list2->count() == 1; }, 30'000));
    }

    // `Yes` appends to a words.dat of a million words, and the word is then
    // taken out again in "Мои слова": the removal's read, rewrite and sync
    // are on a thread of their own, and the window answers while that work
    // is held. The delivered copy is the million words, so that the word is
    // the player's own.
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

        click(button(&w, QStringLiteral("Yes")));
        QVERIFY(w.game().dictionary().contains(kNewWord));
        QVERIFY(QFileInfo(wordsPath).size() > sizeBefore);

        // "Мои слова" opens while both files of a million words are still
        // being read on a thread of its own, and the window answers.
        JobLatch::hold(JobLatch::Work::OwnWordsReading);
        const auto readingReleased =
            qScopeGuard([] { JobLatch::release(JobLatch::Work::OwnWordsReading); });
        click(button(&w, QStringLiteral("MyWords")));
        QPointer<MyWordsWindow> myWords = w.myWordsWindow();
        QVERIFY(myWords);
        QVERIFY(QTest::qWaitForWindowExposed(myWords));
        QVERIFY(runLoopUntil([] { return JobLatch::waiting(JobLatch::Work::OwnWordsReading) > 0; },
                             30'000));
        QVERIFY(myWords->isReading());
        QVERIFY(servesPostedEvents());
        JobLatch::release(JobLatch::Work::OwnWordsReading);
        QVERIFY(runLoopUntil([&] { return !myWords->isReading(); }, 60'000));
        QListView *own = view(myWords, QStringLiteral("Words"));
        QCOMPARE(entries(own), QStringList{kNewWord});
        own->setCurrentIndex(own->model()->index(0, 0));
        BoxDriver boxes;
        boxes.answer(BoxDriver::Answer::Yes);

        JobLatch::hold(JobLatch::Work::Removal);
        const auto released = qScopeGuard([] { JobLatch::release(JobLatch::Work::Removal); });
        click(button(myWords, QStringLiteral("Remove")));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(w.game().isRemovingOwnWord());
        QVERIFY(
            runLoopUntil([] { return JobLatch::waiting(JobLatch::Work::Removal) > 0; }, 30'000));
        // The file is untouched while the work is held, and the window answers.
        QVERIFY(QFileInfo(wordsPath).size() > sizeBefore);
        QVERIFY(servesPostedEvents());
        QVERIFY(w.game().isRemovingOwnWord());

        JobLatch::release(JobLatch::Work::Removal);
        QVERIFY(runLoopUntil([&] { return !w.game().isRemovingOwnWord(); }, 60'000));
        QVERIFY(entries(own).isEmpty());
        QVERIFY(!w.game().dictionary().contains(kNewWord));
        QCOMPARE(QFileInfo(wordsPath).size(), sizeBefore);
    }
};

KRONSLOV_UI_TEST_MAIN(TestLargeDictionary, 800, 600, 96)
#include "tst_large_dictionary.moc"
