#pragma once

// A test's hold on the game's own background work. While a kind of work is
// held, a job of that kind waits at its start until it is released, so that
// a test can show what the window does while the work is still under way
// on any machine, however fast or slow, instead of timing it. Nothing in the
// game holds it; a job passes an open latch at the cost of one uncontended
// lock.
namespace JobLatch {

enum class Work { Load, Counting, Removal, OwnWordsReading, Finish, StatsReading };

void hold(Work work);
void release(Work work);
// Called on the job's thread before the work: returns once `work` is not held.
void pass(Work work);
// How many jobs of `work` are waiting at the latch now.
int waiting(Work work);

} // namespace JobLatch
