#pragma once

#include <QString>
#include <QStringList>

// The folder the game plays in. Run from a folder of the player's own that
// holds words.dat (a build tree, `make run`), the game plays there. Started
// from the desktop menu it plays in the player's own folder,
// $XDG_DATA_HOME/kronslov or ~/.local/share/kronslov, which is filled from
// the installed copies of the delivered files on the first start and never
// overwritten afterwards, so that added words and records are the player's
// own and survive upgrades. When that folder cannot be had, the game plays
// with the installed copies for that run and writes nothing.
namespace DataFolder {

// The files delivered with the game, in the order they are copied. Only
// words.dat is needed to play; a missing cue is silent.
const QStringList &deliveredFiles();

// True when `folder` holds the dictionary file.
bool holdsDictionary(const QString &folder);

// True when the file or folder belongs to the player and no other user may
// write it (a group of the player's alone may). A symbolic link counts by
// what it leads to.
bool isPlayersOwn(const QString &path);

// True when the game may play in the launch folder: it holds words.dat, and
// both are the player's own. Otherwise a folder prepared by someone else
// could send the player's writes wherever its links lead.
bool isPlayableLaunchFolder(const QString &folder);

// The home folder, when there is a usable one: $HOME as an absolute path of
// an existing folder other than the root folder. Empty otherwise.
QString homeFolder();

// The player's own folder: "kronslov" in $XDG_DATA_HOME when that is an
// absolute path (a relative one is ignored, as the XDG rules say), otherwise
// in ~/.local/share. Empty when there is no usable home.
QString userFolder();

// Where the installed copies may be, best first: share/kronslov of the
// prefix that `applicationDir` is the bin folder of, then "kronslov" in each
// system data folder. `exclude` (the player's own folder) is left out.
QStringList installedFolders(const QString &applicationDir, const QString &exclude = QString());

struct SeedResult {
    QStringList copied; // the files copied, in copying order
    QStringList failed; // files found in a source that could not be copied
    QString error;      // why the first of them failed, in Russian
};

// Copies into `target` every delivered file it lacks, from the first of
// `sources` that has it. A file already in `target` is never replaced, not
// even by a copy being made at the same moment by another instance. `target`
// is created only when there is something to copy.
SeedResult seed(const QString &target, const QStringList &sources);

struct Choice {
    QString folder;        // the folder to play in
    bool readOnly = false; // nothing there may be written in this run
    QString message;       // for the player: why the game plays read-only
};

// Where the delivered copies of the data files are, to tell the player's own
// words from them: from a program run out of its build tree, the source
// tree's data folder; otherwise the first installed folder (as for
// `installedFolders`) that holds words.dat. Never `playFolder` itself, whose
// files are the player's; empty when there is none.
QString deliveredFolder(const QString &applicationDir, const QString &playFolder);

// The folder to play in: `working` when it is a playable launch folder;
// otherwise `user` seeded from `sources`. When `user` is empty (no home),
// is not the player's own, or could not be seeded with the data files, the
// first of `sources` that holds words.dat is played read-only and the
// message says why; without any, `working` read-only, where the game reports
// the missing dictionary as usual. Nothing is ever created in `working`.
Choice choose(const QString &working, const QString &user, const QStringList &sources);

// The start-up step: the folder to play in for a program in `applicationDir`
// started in the current working folder. Nothing changes the working folder
// or any other state of the process: main() hands the choice on.
Choice atStart(const QString &applicationDir);

} // namespace DataFolder
