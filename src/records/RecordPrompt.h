#pragma once

#include <QString>

// What the record step asks of the player and shows: the name for a new
// record, a message, and the honour board once the record is written. The
// main window gives it boxes of its own; tests answer from scripts.
class RecordPrompt
{
public:
    virtual ~RecordPrompt() = default;

    // A modal input box with an empty default; an empty text when cancelled.
    virtual QString askName(const QString &prompt, const QString &title) = 0;
    // A modal box with an OK button and the application's title.
    virtual void tell(const QString &text) = 0;
    // Opens the honour board without waiting, or brings it to the front.
    virtual void showHonourBoard() = 0;
};
