#pragma once

#include <QString>
#include <QStringList>

// The folder the game plays in. Run from a folder that holds words.dat (a
// build tree, `make run`), the game plays there. Started from the desktop
// menu it plays in the player's own folder, ~/.local/share/kronslov, which is
// filled from the installed copies of the delivered files on the first start
// and never overwritten afterwards, so that added words and records are the
// player's own and survive upgrades.
namespace DataFolder {

// The files delivered with the game, in the order they are copied. Only
// words.dat is needed to play; a missing cue is silent.
const QStringList &deliveredFiles();

// True when `folder` holds the dictionary file.
bool holdsDictionary(const QString &folder);

// The player's own folder (the per-user data location of "kronslov"), or an
// empty string when the platform has none.
QString userFolder();

// Where the installed copies may be, best first: share/kronslov of the
// prefix that `applicationDir` is the bin folder of, then "kronslov" in each
// system data folder. `exclude` (the player's own folder) is left out.
QStringList installedFolders(const QString &applicationDir, const QString &exclude = QString());

struct SeedResult {
    QStringList copied; // the files copied, in copying order
    QStringList failed; // files found in a source that could not be copied
};

// Copies into `target` every delivered file it lacks, from the first of
// `sources` that has it. A file already in `target` is never replaced, not
// even by a copy being made at the same moment by another instance. `target`
// is created only when there is something to copy.
SeedResult seed(const QString &target, const QStringList &sources);

// The folder to play in: `working` when it holds words.dat; otherwise `user`
// seeded from `sources`, when it then holds words.dat; otherwise `working`,
// where the game reports the missing dictionary as usual.
QString choose(const QString &working, const QString &user, const QStringList &sources);

// The start-up step: chooses the folder for the current working folder and
// makes it the working folder. Returns the folder played in.
QString enter(const QString &applicationDir);

} // namespace DataFolder
