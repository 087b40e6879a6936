#include "SoundCues.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {

const char *const CueFiles[SoundCues::Count] = {"win.wav",    "lose.wav",    "time.wav",
                                                "rewind.wav", "illegal.wav", "newgame.wav"};

} // namespace

SoundCues::SoundCues(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("MMControl"));
    for (int n = 0; n < Count; ++n) {
        m_players[n] = new QSoundEffect(this);
        m_players[n]->setObjectName(QStringLiteral("MMControl(%1)").arg(n));
    }
}

SoundCues::~SoundCues()
{
    closePlayers();
}

QString SoundCues::fileName(int cue)
{
    if (cue < 0 || cue >= Count)
        return QString();
    return QString::fromLatin1(CueFiles[cue]);
}

void SoundCues::openPlayers(const QString &folder)
{
    const QDir dir(folder);
    for (int n = 0; n < Count; ++n) {
        const QFileInfo file(dir.filePath(fileName(n)));
        // A player without a file stays silent; asking for a missing file
        // would only fill the log with decoder complaints.
        if (file.isFile())
            m_players[n]->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
        else
            m_players[n]->setSource(QUrl());
    }
    m_open = true;
}

bool SoundCues::playCue(int cue)
{
    if (cue < 0 || cue >= Count)
        return false;
    for (QSoundEffect *p : m_players)
        p->stop();
    // A stopped effect starts again from its beginning: that is the rewind.
    if (!m_players[cue]->source().isEmpty())
        m_players[cue]->play();
    return true;
}

void SoundCues::closePlayers()
{
    if (!m_open)
        return;
    for (QSoundEffect *p : m_players) {
        p->stop();
        p->setSource(QUrl());
    }
    m_open = false;
}

QSoundEffect *SoundCues::player(int n) const
{
    return n >= 0 && n < Count ? m_players[n] : nullptr;
}
