/*
 * Gives the engine's Game a display whose every override is empty, so no drawing or sound enters
 * the benchmark timings.
 */
#pragma once

#include "GameDisplay.h"

// A front end that shows nothing: the benchmarks measure the engine alone.
class NullDisplay : public GameDisplay
{
public:
    void mainWordShown(const QString &) override {}
    void statusShown(StatusKind, const QString &) override {}
    void listsCleared() override {}
    void wordAdded(Side, const QString &) override {}
    void scoreShown(Side, const QString &) override {}
    void wordBoxCleared() override {}
    void questionOpen(bool) override {}
    void countdownShown(const QString &) override {}
    void countdownHidden() override {}
    void tickingChanged(bool) override {}
    // Starts no timer and makes no move: a benchmark that wants the computer's words calls
    // computerMove() itself, as Review does.
    void openingMoveScheduled(bool) override {}
    void playCue(Cue) override {}
    void message(const QString &) override {}
};
