#pragma once

#include "BackgroundJob.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

// The six wave players `MMControl(0)`..`MMControl(5)`, one per cue. A cue
// whose file is missing, or a machine without an audio device, is silent.
//
// The sound library, with the 22 libraries it brings, is linked on a
// thread of its own, not on the window's; the players appear once it is in.
// Whatever needs them before that waits for it, so no cue and no file is
// lost.
class SoundCues : public QObject
{
    Q_OBJECT
public:
    static constexpr int Count = 6;

    // At once, or once link() is called or a player is needed: the main
    // window links it after its first frame, which the loader's work would
    // slow.
    enum class Linking { AtOnce, WhenAsked };

    // The library is taken from the first of `libraries` that loads.
    explicit SoundCues(QObject *parent = nullptr,
                       const QStringList &libraries = libraryCandidates(),
                       Linking linking = Linking::AtOnce);
    ~SoundCues() override;

    // Starts linking the library on its thread, unless it has been started.
    void link();
    bool isLinkStarted() const { return m_library || m_made; }

    // The file of a cue, without a folder: "win.wav" for cue 0 and so on.
    static QString fileName(int cue);

    // Gives every player its file from `folder`, cue 0 first.
    void openPlayers(const QString &folder);
    // Stops every player, then plays `cue` from its beginning. Returns false
    // (and does nothing) for a number that is not a cue.
    bool playCue(int cue);
    // Lets go of the files, cue 0 first. Also done on destruction.
    void closePlayers();

    // The QSoundEffect of cue `n`, waiting for the sound library if it is
    // not in yet; null without the library, or for a number that is no cue.
    QObject *player(int n);
    bool isOpen() const { return m_open; }

    // Where the sound library is looked for: where it is installed beside
    // the program, then, for a program of the build tree, the build tree.
    static QStringList libraryCandidates();

private:
    using NewPlayer = QObject *(*)(QObject *parent);

    // On this object's thread, once the library is in or when a player is
    // needed before; once only.
    void makePlayers();
    void giveFiles();

    std::function<NewPlayer()> m_load;
    std::unique_ptr<BackgroundJob<NewPlayer>> m_library;
    std::array<QObject *, Count> m_players{};
    bool m_made = false;
    bool m_open = false;
    QString m_folder;
};
