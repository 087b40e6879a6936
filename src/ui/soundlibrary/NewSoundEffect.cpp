// The one entry of the sound library, which the game loads on its own once
// its window is under way: everything else about a player goes through
// Qt's meta-object system, so the game itself links nothing of Qt Multimedia.
#include <QSoundEffect>

extern "C" Q_DECL_EXPORT QObject *kronslovNewSoundEffect(QObject *parent)
{
    return new QSoundEffect(parent);
}
