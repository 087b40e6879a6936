/*
 * Drives the sound cues both through a SoundCues made directly and through the one a MainWindow
 * holds, and reads the state of the players instead of listening for sound. Most tests fill a
 * folder with the wave files or leave them out, open the players on it and inspect them by number.
 * The two library tests pass SoundCues a single library path and ask whether any player exists at
 * all. In the second, a forked process keeps exchanging names on disk while the cues are started
 * again and again.
 */
#include "UiTest.h"

#include "GameFolder.h"
#include "MainWindow.h"
#include "SoundCues.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The six wave players: their files, the stop-then-play of a cue, silence
// for a missing file or audio device, and the closing.

namespace {

// Null when there is no player n. Callers use the result at once, so call it only where the
// players are known to exist.
QSoundEffect *effect(SoundCues &cues, int n)
{
    return qobject_cast<QSoundEffect *>(cues.player(n));
}

// Another process that keeps swapping two names of a folder (files, links
// or folders) with renameat2(RENAME_EXCHANGE), as fast as it can, until it
// is killed.
class Swapper
{
public:
    Swapper(const QString &one, const QString &other)
    {
        // Encoded before the fork, so the child allocates nothing and only makes system calls; in
        // the copy of a process with threads, a lock held at the fork would never be released.
        const QByteArray a = QFile::encodeName(one);
        const QByteArray b = QFile::encodeName(other);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Never outlives the test, even one that crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The child must not leave this loop, or it would return into the test as a second
            // copy of it. An exchange is atomic, so both names exist at every moment: after an odd
            // number of swaps they are crossed, after an even number back in place.
            for (;;)
                (void)::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(),
                                  RENAME_EXCHANGE);
        }
    }
    ~Swapper()
    {
        // A failed fork leaves -1 here, and kill(-1) would signal every process the user may
        // signal.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

} // namespace
class TestSoundCues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNames_data();
    void fileNames();
    void playersOpenTheirFiles();
    void playStopsEveryOtherCue();
    void missingFilesAreSilent();
    void notACue();
    void closedOnDestruction();
    void libraryOnlyFromATrustedFile_data();
    void libraryOnlyFromATrustedFile();
    void swappedLibraryIsNeverLoaded_data();
    void swappedLibraryIsNeverLoaded();
};

void TestSoundCues::fileNames_data()
{
    QTest::addColumn<int>("cue");
    QTest::addColumn<QString>("file");
    QTest::newRow("0") << 0 << "win.wav";
    QTest::newRow("1") << 1 << "lose.wav";
    QTest::newRow("2") << 2 << "time.wav";
    QTest::newRow("3") << 3 << "rewind.wav";
    QTest::newRow("4") << 4 << "illegal.wav";
    QTest::newRow("5") << 5 << "newgame.wav";
}

void TestSoundCues::fileNames()
{
    QFETCH(int, cue);
    QFETCH(QString, file);
    QCOMPARE(SoundCues::fileName(cue), file);
    // No openPlayers call: the players, their names and their parent must come from construction
    // alone.
    SoundCues cues;
    QCOMPARE(effect(cues, cue)->objectName(), QStringLiteral("MMControl(%1)").arg(cue));
    QCOMPARE(effect(cues, cue)->parent(), &cues);
}

void TestSoundCues::playersOpenTheirFiles()
{
    GameFolder folder;
    // Copied before the window is made, since the window opens the players while it is being
    // built.
    folder.copyCues();
    MainWindow w(folder.path());
    SoundCues *cues = w.soundCues();
    QVERIFY(cues->isOpen());
    for (int n = 0; n < SoundCues::Count; ++n)
        QCOMPARE(effect(*cues, n)->source(),
                 QUrl::fromLocalFile(folder.file(SoundCues::fileName(n))));
    // The wave files decode (on a machine without sound they stay silent).
    QTRY_VERIFY_WITH_TIMEOUT(effect(*cues, 5)->status() == QSoundEffect::Ready, 5000);
}

void TestSoundCues::playStopsEveryOtherCue()
{
    GameFolder folder;
    folder.copyCues();
    SoundCues cues;
    cues.openPlayers(folder.path());
    // Waits for all the samples, so that the checks below do not depend on a load still under way.
    for (int n = 0; n < SoundCues::Count; ++n)
        QTRY_VERIFY_WITH_TIMEOUT(effect(cues, n)->status() == QSoundEffect::Ready, 5000);

    QVERIFY(cues.playCue(3));
    QVERIFY(cues.playCue(0));
    // Starts at 1 because cue 0 was just played, and whether it is still playing depends on the
    // machine.
    for (int n = 1; n < SoundCues::Count; ++n)
        QVERIFY2(!effect(cues, n)->isPlaying(), qPrintable(QString::number(n)));
    QVERIFY(cues.playCue(4));
    QVERIFY(cues.playCue(4)); // from its beginning again
    QVERIFY(!effect(cues, 0)->isPlaying());
}

void TestSoundCues::missingFilesAreSilent()
{
    GameFolder folder; // no wave files at all
    MainWindow w(folder.path());
    QSignalSpy heard(&w, &MainWindow::cuePlayed);
    // A missing wave file leaves its player in place with an empty source, not with a URL that
    // fails to load.
    for (int n = 0; n < SoundCues::Count; ++n)
        QVERIFY(effect(*w.soundCues(), n)->source().isEmpty());
    for (int n = 0; n < SoundCues::Count; ++n)
        w.playCue(static_cast<Cue>(n));
    // The play commands are given; nothing is heard and nothing fails.
    QCOMPARE(heard.count(), SoundCues::Count);
    for (int n = 0; n < SoundCues::Count; ++n)
        QVERIFY(!effect(*w.soundCues(), n)->isPlaying());
}

void TestSoundCues::notACue()
{
    GameFolder folder;
    MainWindow w(folder.path());
    QSignalSpy heard(&w, &MainWindow::cuePlayed);
    // The nearest numbers outside 0 to 5. Unlike a cue whose file is missing, these must not even
    // be announced by cuePlayed.
    w.playCue(static_cast<Cue>(6));
    w.playCue(static_cast<Cue>(-1));
    QCOMPARE(heard.count(), 0);
    QVERIFY(SoundCues::fileName(6).isEmpty());
}

void TestSoundCues::closedOnDestruction()
{
    GameFolder folder;
    folder.copyCues();
    // Clears itself when the player is deleted, so it can still be asked after the block.
    QPointer<QSoundEffect> player;
    {
        SoundCues cues;
        cues.openPlayers(folder.path());
        player = effect(cues, 2);
        QVERIFY(!player->source().isEmpty());
        // Closing empties the source but keeps the player object, which is read again just below.
        cues.closePlayers();
        QVERIFY(!cues.isOpen());
        QVERIFY(player->source().isEmpty());
        // Opened again so that the destructor meets open players.
        cues.openPlayers(folder.path());
    }
    QVERIFY(!player);
}

void TestSoundCues::libraryOnlyFromATrustedFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("the player's own") << "library" << 0644 << true;
    // 0646 adds writing for others and 0664 for the group; either bit alone is enough for a
    // refusal.
    QTest::newRow("others may change it") << "library" << 0646 << false;
    QTest::newRow("the group may change it") << "library" << 0664 << false;
    QTest::newRow("missing") << "none" << 0644 << false;
    QTest::newRow("not a library") << "text" << 0644 << false;
    // 0755 gives no one but the owner writing, so the refusal is for being a folder, not for the
    // mode.
    QTest::newRow("a folder") << "folder" << 0755 << false;
}

void TestSoundCues::libraryOnlyFromATrustedFile()
{
    QFETCH(QString, kind);
    QFETCH(int, permissions);
    QFETCH(bool, loaded);
    GameFolder folder;
    folder.copyCues();
    const QString path = folder.file(QStringLiteral("libkronslov-sound.so"));
    if (kind == QLatin1String("library"))
        QVERIFY(QFile::copy(SoundCues::libraryCandidates().constLast(), path));
    else if (kind == QLatin1String("text"))
        UiTest::writeDataFile(path, {QStringLiteral("not code")});
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("libkronslov-sound.so")));
    // Set explicitly because a copy takes over the permissions of its source.
    if (kind != QLatin1String("none"))
        QVERIFY(::chmod(QFile::encodeName(path).constData(), permissions) == 0);
    // An expected message that never comes fails the test, so these lines also demand the
    // warnings, and must precede the cues. The "text" row must give both.
    if (kind == QLatin1String("text"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Sound library ")));
    if (!loaded)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^No sound library ")));

    SoundCues cues(nullptr, {path});
    cues.openPlayers(folder.path());
    for (int n = 0; n < SoundCues::Count; ++n)
        QCOMPARE(cues.player(n) != nullptr, loaded);
    // With no library the cues are silent, and nothing fails.
    QVERIFY(cues.playCue(1));
    // Without a library effect() would be null here.
    if (loaded)
        QCOMPARE(effect(cues, 1)->source(),
                 QUrl::fromLocalFile(folder.file(SoundCues::fileName(1))));
}

// The attack of a folder someone else may change: a name that is now the
// genuine library and a moment later another. Checked and loaded as one
// open file, the other library never runs, in any of many starts.
void TestSoundCues::swappedLibraryIsNeverLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the library's folder writable by others") << "open folder";
    QTest::newRow("a folder above it writable by others") << "open parent";
    QTest::newRow("the library a link, its target swapped") << "link";
    QTest::newRow("the library's folder another user's") << "foreign folder";
}

void TestSoundCues::swappedLibraryIsNeverLoaded()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("foreign folder") && ::geteuid() != 0)
        QSKIP("another user's folder needs root to make");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString genuine = SoundCues::libraryCandidates().constLast();
    const QString foreign = QStringLiteral(KRONSLOV_FOREIGN_LIBRARY);
    const QString mark = dir.filePath(QStringLiteral("foreign-code-ran"));
    qputenv("KRONSLOV_FOREIGN_MARK", QFile::encodeName(mark));
    // 0755 lets only the owner write, so a refusal cannot come from the copy's own write bits.
    const auto copy = [](const QString &from, const QString &to) {
        return QFile::copy(from, to) && ::chmod(QFile::encodeName(to).constData(), 0755) == 0;
    };
    const QString lib = QStringLiteral("libkronslov-sound.so");
    // lib/kronslov inside `parent`; `one` and `other` are swapped.
    const QString parent = dir.filePath(QStringLiteral("prefix"));
    const QString folder = parent + QStringLiteral("/kronslov");
    QVERIFY(QDir().mkpath(folder));
    QString one = folder + u'/' + lib;
    QString other = folder + QStringLiteral("/other.so");
    // Here whole folders trade places: each holds a file of the same name, so the unchanged path
    // leads to one library, then the other.
    if (kind == QLatin1String("open parent")) {
        const QString evil = parent + QStringLiteral("/evil");
        QVERIFY(QDir().mkpath(evil));
        QVERIFY(copy(genuine, folder + u'/' + lib) && copy(foreign, evil + u'/' + lib));
        QCOMPARE(::chmod(QFile::encodeName(parent).constData(), 0777), 0);
        one = folder;
        other = evil;
    } else if (kind == QLatin1String("link")) {
        QVERIFY(copy(genuine, folder + QStringLiteral("/genuine.so")));
        QVERIFY(copy(foreign, folder + QStringLiteral("/foreign.so")));
        // The targets are relative to the links' folder. The exchange moves the links themselves,
        // so after one swap the library's name leads to foreign.so.
        QVERIFY(QFile::link(QStringLiteral("genuine.so"), one));
        QVERIFY(QFile::link(QStringLiteral("foreign.so"), other));
    } else {
        QVERIFY(copy(genuine, one) && copy(foreign, other));
        if (kind == QLatin1String("open folder"))
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        else
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    const QString path = folder + u'/' + lib;

    // Declared after the temporary folder and so destroyed before it: the swapping has ended when
    // the folder is removed, also when a check returns early.
    const Swapper swapper(one, other);
    QVERIFY(swapper.started());
    GameFolder cuesFolder;
    cuesFolder.copyCues();
    // Each refused start warns twice; forty of them would drown the log.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A failed check returns from the function, so the handler is put back by a guard.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    for (int start = 0; start < 40; ++start) {
        SoundCues cues(nullptr, {path});
        cues.openPlayers(cuesFolder.path());
        QVERIFY2(!QFileInfo::exists(mark), qPrintable(QStringLiteral("start %1").arg(start)));
        // Even a start that met the genuine library must have no players: in all four layouts the
        // path itself is refused.
        QCOMPARE(cues.player(0), nullptr);
    }
    qunsetenv("KRONSLOV_FOREIGN_MARK");
}

KRONSLOV_UI_TEST_MAIN(TestSoundCues, 800, 600, 96)
#include "tst_soundcues.moc"
