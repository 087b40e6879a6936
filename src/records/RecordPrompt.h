#pragma once

#include <QString>

// Answers for RecordsFile::enterRecord, which drives a RecordStep to its end
// in one call: the name for a new record, a message, and the honour board
// once the record is written. Tests and tools answer from scripts; the
// window drives the step itself, around boxes of its own.
class RecordPrompt
{
public:
    virtual ~RecordPrompt() = default;

    // The name, asked with an empty default; an empty text when cancelled.
    virtual QString askName(const QString &prompt, const QString &title) = 0;
    // A message for the player.
    virtual void tell(const QString &text) = 0;
    // Opens the honour board without waiting, or brings it to the front.
    virtual void showHonourBoard() = 0;
};
