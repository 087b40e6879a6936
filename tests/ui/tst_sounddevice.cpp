#include "UiTest.h"

#include "GameFolder.h"
#include "SoundCues.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMutex>
#include <QSoundEffect>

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
        // A sample still loading on Qt's own thread when the players close
        // is left behind at exit, and the leak check of the sanitizers' run
        // reports it; the test waits for the loads (the bound is only
        // there to end a run that hangs).
        const bool loaded = QTest::qWaitFor(
            [&cues] {
                for (int i = 0; i < SoundCues::Count; ++i) {
                    const auto *effect = qobject_cast<QSoundEffect *>(cues.player(i));
                    if (effect && effect->status() == QSoundEffect::Loading)
                        return false;
                }
                return true;
            },
            120'000);
        QVERIFY(loaded);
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
