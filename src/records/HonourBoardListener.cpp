#include "HonourBoardListener.h"

HonourBoardListener::HonourBoardListener(const GameFolders &folders, Report report,
                                         const FileRewrite::Ops &ops)
    : m_step(folders.play, ops, folders.readOnly)
    , m_report(std::move(report))
{}

void HonourBoardListener::gameEnded(const GameResult &result)
{
    // The word of the day is the same for everybody, and a hinted game was
    // helped: neither has a place on the board.
    if (result.cutShort() || result.isDaily() || result.hinted())
        return;
    const RecordStep::Outcome outcome =
        m_step.begin(static_cast<int>(result.level), result.margin(), result.mainWord);
    if (outcome.kind != RecordStep::Outcome::Kind::NoRecord && m_report)
        m_report(outcome);
}

RecordStep::Outcome HonourBoardListener::enterRecordName(const QString &name)
{
    return m_step.enterName(name);
}
