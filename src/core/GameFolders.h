#pragma once

#include "GameFiles.h"

#include <QString>

// Where a run's files are, chosen once by main() and handed to the game and
// its windows; nothing else (no working folder, no process-wide state)
// decides where a file is read or written.
struct GameFolders {
    // words.dat, mwords.dat, records.dat and the wave files.
    QString play;
    // The delivered copies of the data files, to tell the player's own words
    // from them; empty when there are none.
    QString delivered;
    // Nothing in `play` is written in this run (the installed copies, played
    // when the player's own folder could not be had).
    bool readOnly = false;

    // Why a write is refused in a read-only run, to follow "Не удалось
    // записать файл X: ".
    static QString readOnlyReason() { return GameFiles::readOnlyReason(); }
};
