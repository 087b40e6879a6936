#pragma once

#include <QObject>
#include <QString>

#include <array>

class QSoundEffect;

// The six wave players `MMControl(0)`..`MMControl(5)`, one per cue. A cue
// whose file is missing, or a machine without an audio device, is silent.
class SoundCues : public QObject
{
    Q_OBJECT
public:
    static constexpr int Count = 6;

    explicit SoundCues(QObject *parent = nullptr);
    ~SoundCues() override;

    // The file of a cue, without a folder: "win.wav" for cue 0 and so on.
    static QString fileName(int cue);

    // Gives every player its file from `folder`, cue 0 first.
    void openPlayers(const QString &folder);
    // Stops every player, then plays `cue` from its beginning. Returns false
    // (and does nothing) for a number that is not a cue.
    bool playCue(int cue);
    // Lets go of the files, cue 0 first. Also done on destruction.
    void closePlayers();

    QSoundEffect *player(int n) const;
    bool isOpen() const { return m_open; }

private:
    std::array<QSoundEffect *, Count> m_players{};
    bool m_open = false;
};
