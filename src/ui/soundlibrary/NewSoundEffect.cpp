// The one entry of the sound library, which the game loads on its own once
// its window is under way: everything else about a player goes through
// Qt's meta-object system, so the game itself links nothing of Qt Multimedia.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

namespace {

QtMessageHandler passOn = nullptr;

// Without a device Qt Multimedia says so once for the sound system and once
// for every player; the game says it once, in its own words.
void withoutDeviceNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text == QLatin1String("No audio device detected") ||
        text.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed")))
        return;
    passOn(type, context, text);
}

QSoundEffect *newEffect(QObject *parent)
{
    // Qt's notes come while the players are made and again whenever one is
    // given a file or asked to play, so without a device they stay filtered.
    static const bool hasDevice = [] {
        passOn = qInstallMessageHandler(withoutDeviceNotes);
        const bool found = !QMediaDevices::audioOutputs().isEmpty();
        if (found)
            qInstallMessageHandler(passOn);
        else
            qWarning("No audio output device: the cues are silent");
        return found;
    }();
    Q_UNUSED(hasDevice);
    return new QSoundEffect(parent);
}

} // namespace

extern "C" Q_DECL_EXPORT QObject *kronslovNewSoundEffect(QObject *parent)
{
    return newEffect(parent);
}
