#include "UiTest.h"

#include "GameFolder.h"
#include "MainWindow.h"
#include "SoundCues.h"

#include <QSignalSpy>
#include <QSoundEffect>

// The six wave players: their files, the stop-then-play of a cue, silence
// for a missing file or audio device, and the closing.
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
    SoundCues cues;
    QCOMPARE(cues.player(cue)->objectName(), QStringLiteral("MMControl(%1)").arg(cue));
    QCOMPARE(cues.player(cue)->parent(), &cues);
}

void TestSoundCues::playersOpenTheirFiles()
{
    GameFolder folder;
    folder.copyCues();
    MainWindow w(folder.path());
    SoundCues *cues = w.soundCues();
    QVERIFY(cues->isOpen());
    for (int n = 0; n < SoundCues::Count; ++n)
        QCOMPARE(cues->player(n)->source(),
                 QUrl::fromLocalFile(folder.file(SoundCues::fileName(n))));
    // The wave files decode (on a machine without sound they stay silent).
    QTRY_VERIFY_WITH_TIMEOUT(cues->player(5)->status() == QSoundEffect::Ready, 5000);
}

void TestSoundCues::playStopsEveryOtherCue()
{
    GameFolder folder;
    folder.copyCues();
    SoundCues cues;
    cues.openPlayers(folder.path());
    for (int n = 0; n < SoundCues::Count; ++n)
        QTRY_VERIFY_WITH_TIMEOUT(cues.player(n)->status() == QSoundEffect::Ready, 5000);

    QVERIFY(cues.playCue(3));
    QVERIFY(cues.playCue(0));
    for (int n = 1; n < SoundCues::Count; ++n)
        QVERIFY2(!cues.player(n)->isPlaying(), qPrintable(QString::number(n)));
    QVERIFY(cues.playCue(4));
    QVERIFY(cues.playCue(4)); // from its beginning again
    QVERIFY(!cues.player(0)->isPlaying());
}

void TestSoundCues::missingFilesAreSilent()
{
    GameFolder folder; // no wave files at all
    MainWindow w(folder.path());
    QSignalSpy heard(&w, &MainWindow::cuePlayed);
    for (int n = 0; n < SoundCues::Count; ++n)
        QVERIFY(w.soundCues()->player(n)->source().isEmpty());
    for (int n = 0; n < SoundCues::Count; ++n)
        w.playCue(static_cast<Cue>(n));
    // The play commands are given; nothing is heard and nothing fails.
    QCOMPARE(heard.count(), SoundCues::Count);
    for (int n = 0; n < SoundCues::Count; ++n)
        QVERIFY(!w.soundCues()->player(n)->isPlaying());
}

void TestSoundCues::notACue()
{
    GameFolder folder;
    MainWindow w(folder.path());
    QSignalSpy heard(&w, &MainWindow::cuePlayed);
    w.playCue(static_cast<Cue>(6));
    w.playCue(static_cast<Cue>(-1));
    QCOMPARE(heard.count(), 0);
    QVERIFY(SoundCues::fileName(6).isEmpty());
}

void TestSoundCues::closedOnDestruction()
{
    GameFolder folder;
    folder.copyCues();
    QPointer<QSoundEffect> player;
    {
        SoundCues cues;
        cues.openPlayers(folder.path());
        player = cues.player(2);
        QVERIFY(!player->source().isEmpty());
        cues.closePlayers();
        QVERIFY(!cues.isOpen());
        QVERIFY(player->source().isEmpty());
        cues.openPlayers(folder.path());
    }
    QVERIFY(!player);
}

KRONSLOV_UI_TEST_MAIN(TestSoundCues, 800, 600, 96)
#include "tst_soundcues.moc"
