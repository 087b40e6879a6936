/*
 * Plays short cues through player objects made by a library that is loaded at run time on a
 * background thread. The loading job yields a factory function, and makePlayers() turns it into
 * players on this object's thread, either when the job reports or earlier when a cue or player is
 * asked for. Files may be named before the players exist; the folder is remembered and handed over
 * later. Without a library the players stay null and the calls still work, silently.
 */
#include "SoundCues.h"

#include "DataFiles.h"
#include "TrustedLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>

#include <dlfcn.h>

namespace {

const char *const LibraryFile = "libkronslov-sound.so";

// The players are known here only as QObject, so their methods are called by name. The direct
// connection runs the method before returning, which keeps a stop ahead of the play that follows
// it.
void invoke(QObject *player, const char *method)
{
    QMetaObject::invokeMethod(player, method, Qt::DirectConnection);
}

QUrl sourceOf(const QObject *player)
{
    return player->property("source").toUrl();
}

} // namespace

SoundCues::SoundCues(QObject *parent, const QStringList &libraries, Linking linking)
    : QObject(parent)
{
    setObjectName(QStringLiteral("MMControl"));
    // This runs on the job's thread, so it holds its own copy of the paths and touches no member.
    m_load = [candidates = libraries] {
        NewPlayer newPlayer = nullptr;
        for (const QString &path : candidates) {
            if (!QFileInfo::exists(path))
                continue;
            QString why;
            void *library = TrustedLibrary::load(path, why);
            if (library) {
                newPlayer = reinterpret_cast<NewPlayer>(::dlsym(library, "kronslovNewSoundEffect"));
                // A library that loads but lacks the factory is logged like one that fails, and
                // the next path is tried.
                if (newPlayer)
                    break;
                why = QStringLiteral("no kronslovNewSoundEffect");
            }
            qWarning("Sound library %s: %s", qPrintable(path), qPrintable(why));
        }
        if (!newPlayer)
            qWarning("No sound library in %s: the cues are silent",
                     qPrintable(candidates.join(QLatin1String(", "))));
        return newPlayer;
    };
    if (linking == Linking::AtOnce)
        link();
}

void SoundCues::link()
{
    if (m_library || m_made)
        return;
    m_library = std::make_unique<BackgroundJob<NewPlayer>>(m_load, [this] {
        // Queued, so that the players are made on this object's thread and not on the one that
        // loaded the library.
        QMetaObject::invokeMethod(this, &SoundCues::makePlayers, Qt::QueuedConnection);
    });
}

SoundCues::~SoundCues()
{
    // Its news may still be on its way; the object must outlive the thread.
    m_library.reset();
    closePlayers();
}

QStringList SoundCues::libraryCandidates()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList candidates{QDir::cleanPath(programFolder + QLatin1Char('/') +
                                           QStringLiteral(KRONSLOV_SOUND_LIBRARY_FROM_BINDIR) +
                                           QLatin1Char('/') + QLatin1String(LibraryFile))};
    // A program of the build tree (the game, a test) takes the library built
    // beside it; an installed one never looks there.
    const QString buildTree = QFileInfo(QStringLiteral(KRONSLOV_BUILD_TREE)).canonicalFilePath();
    // The slash keeps a sibling folder out: with the tree at /a/build, a program in /a/build2 does
    // not match.
    if (!buildTree.isEmpty() && programFolder.startsWith(buildTree + QLatin1Char('/')))
        candidates << QStringLiteral(KRONSLOV_SOUND_LIBRARY_BUILD_DIR "/") +
                          QLatin1String(LibraryFile);
    return candidates;
}

QString SoundCues::fileName(int cue)
{
    if (cue < 0 || cue >= Count)
        return QString();
    return DataFiles::Cues[static_cast<std::size_t>(cue)];
}

void SoundCues::makePlayers()
{
    // The queued call from link() may come after a cue has already forced the players into being;
    // it then ends here.
    if (m_made)
        return;
    link();
    m_made = true;
    // Waits for the job if it is still running. A null factory leaves every player null, and
    // m_made keeps it from being tried again.
    const NewPlayer newPlayer = m_library->take();
    if (!newPlayer)
        return;
    for (int n = 0; n < Count; ++n) {
        m_players[n] = newPlayer(this);
        m_players[n]->setObjectName(QStringLiteral("MMControl(%1)").arg(n));
    }
    // openPlayers() came before there were players and only noted the folder.
    if (m_open)
        giveFiles();
}

void SoundCues::giveFiles()
{
    const QDir dir(m_folder);
    for (int n = 0; n < Count; ++n) {
        if (!m_players[n])
            continue;
        const QFileInfo file(dir.filePath(fileName(n)));
        // A player without a file stays silent; asking for a missing file
        // would only fill the log with decoder complaints.
        m_players[n]->setProperty(
            "source", file.isFile() ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl());
    }
}

void SoundCues::openPlayers(const QString &folder)
{
    m_folder = folder;
    m_open = true;
    if (m_made)
        giveFiles();
}

bool SoundCues::playCue(int cue)
{
    if (cue < 0 || cue >= Count)
        return false;
    makePlayers();
    for (QObject *p : m_players) {
        if (p)
            invoke(p, "stop");
    }
    // A stopped effect starts again from its beginning: that is the rewind.
    if (m_players[cue] && !sourceOf(m_players[cue]).isEmpty())
        invoke(m_players[cue], "play");
    // True means that the number is a cue, not that anything was heard.
    return true;
}

void SoundCues::closePlayers()
{
    if (!m_open)
        return;
    for (QObject *p : m_players) {
        if (!p)
            continue;
        invoke(p, "stop");
        p->setProperty("source", QUrl());
    }
    m_open = false;
}

QObject *SoundCues::player(int n)
{
    if (n < 0 || n >= Count)
        return nullptr;
    makePlayers();
    return m_players[n];
}
