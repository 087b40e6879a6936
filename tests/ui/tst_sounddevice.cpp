#include "UiTest.h"

#include "GameFolder.h"
#include "SoundCues.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutex>

namespace {

QMutex heardMutex;
QStringList heardLines;

void keep(QtMsgType, const QMessageLogContext &, const QString &text)
{
    const QMutexLocker lock(&heardMutex);
    heardLines << text;
}

} // namespace

// What the players tell the log on a machine without an audio device: one
// line, in place of one for the sound system and one for each player. A
// process of its own, since the first player made decides it for the run.
class TestSoundDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noDeviceToldOnce();
};

void TestSoundDevice::noDeviceToldOnce()
{
    GameFolder folder;
    folder.copyCues();
    const QtMessageHandler qtest = qInstallMessageHandler(keep);
    {
        SoundCues cues;
        cues.openPlayers(folder.path());
        QVERIFY(cues.player(SoundCues::Count - 1));
        cues.playCue(0);
        cues.playCue(4);
        QCoreApplication::processEvents();
        cues.closePlayers();
    }
    qInstallMessageHandler(qtest);
    const bool device = !QMediaDevices::audioOutputs().isEmpty();
    const QMutexLocker lock(&heardMutex);
    QCOMPARE(heardLines.count(QStringLiteral("No audio device detected")), 0);
    QCOMPARE(heardLines.count(QStringLiteral("No audio output device: the cues are silent")),
             device ? 0 : 1);
}

KRONSLOV_UI_TEST_MAIN(TestSoundDevice, 800, 600, 96)

#include "tst_sounddevice.moc"
