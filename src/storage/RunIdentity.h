#pragma once

#include <QString>

// Which run of the program holds a thing, told across processes: the boot,
// the process id and the moment the process started, so that a process id
// used again by another program, or after a reboot, is never taken for the
// run that held it. A run that was killed is no longer running.
namespace RunIdentity {

// This process's identity, the same for the whole run.
QString current();
// The identity of the running process `pid`; empty when there is none.
QString of(qint64 pid);

// True while the run of `identity` is still going; false for a run that
// ended, was killed, or cannot be told (a text of no run).
bool isRunning(const QString &identity);

} // namespace RunIdentity
