#pragma once

#include "GameFolders.h"
#include "GameResult.h"
#include "RecordStep.h"

#include <functional>

// The honour board as a listener of the game's end: a finished game goes
// through the record step, a game cut short or of the word of the day never
// reaches the board. What the step needs of the player (a name) or has to
// tell is handed to `report` while the game's call is still running; the
// window asks or shows it after that call has returned, then gives the name
// back with enterRecordName().
class HonourBoardListener : public GameEndListener
{
public:
    using Report = std::function<void(const RecordStep::Outcome &outcome)>;

    // Enters records in the play folder of `folders`; none in a read-only run.
    HonourBoardListener(const GameFolders &folders, Report report,
                        const FileRewrite::Ops &ops = FileRewrite::Ops{});

    void gameEnded(const GameResult &result) override;
    // The name asked for by the last NeedsName; what the step ended with.
    RecordStep::Outcome enterRecordName(const QString &name);
    bool waitingForName() const { return m_step.waitingForName(); }

private:
    RecordStep m_step;
    Report m_report;
};
