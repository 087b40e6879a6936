#pragma once

#include <QString>

// Loads a shared library only from a file that nobody but its owner, the
// player or the system, could have put there or changed, and loads that
// very file, not whatever the path names a moment later.
namespace TrustedLibrary {

// The dlopen(3) handle, or null with `why` set. The file is opened once
// without following a link and checked as opened (a regular file, owned by
// root or the player, not writable by the group or others); every folder
// above it, to the root folder, must be owned by root or the player and not
// writable by others, bar a sticky folder such as /tmp, where others cannot
// move what is not theirs. The library is then loaded through the open
// descriptor (/proc/self/fd/N). Never unloaded.
void *load(const QString &path, QString &why);

} // namespace TrustedLibrary
