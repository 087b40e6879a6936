#pragma once

#include <QtGlobal>

// How late the kernel woke this thread from poll() and ppoll(): the time it
// slept past the timeout it asked for, the time it then waited for a
// processor left out. A busy shared machine (a virtual one most of all) now
// and then wakes an idle event loop 100 ms after a 5 ms timeout; that time
// is the machine's, not the window's. Counted for the threads that called
// watchThisThread() only, the test's own poll and ppoll standing in front
// of the C library's.
namespace PollLateness {
void watchThisThread();
qint64 sleptPastTimeoutNs(); // this thread's total so far
} // namespace PollLateness
