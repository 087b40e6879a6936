#pragma once

#include <QString>

// The status line's palette entries.
enum class StatusColour : int {
    LightGreen = 10,
    LightRed = 12,
    White = 15,
};

enum class WordList : int {
    List1 = 1, // the player's words
    List2 = 2, // the computer's words
};

enum class ScoreLabel : int {
    Score1 = 1, // the player's points
    Score2 = 2, // the computer's points
};

// Sound cue numbers.
namespace Cue {
constexpr int Win = 0;
constexpr int Lose = 1;
constexpr int Time = 2;
constexpr int Rewind = 3;
constexpr int Illegal = 4;
constexpr int NewGame = 5;
} // namespace Cue

// Everything the game core does to the main window, and the platform's boxes.
// The window implements it; tests use a recording implementation.
class GameDisplay
{
public:
    virtual ~GameDisplay() = default;

    virtual QString mainWordText() const = 0;
    virtual void setMainWordText(const QString &text) = 0;

    // Text first, then colour, as the status line is always written.
    virtual void setStatus(const QString &text, StatusColour colour) = 0;

    virtual void clearList(WordList list) = 0;
    virtual void addToList(WordList list, const QString &text) = 0;
    // Selects the last entry, which also scrolls it into view.
    virtual void selectLastInList(WordList list) = 0;

    virtual void setScoreText(ScoreLabel label, const QString &text) = 0;

    virtual QString mywordText() const = 0;
    virtual void clearMyword() = 0;

    // `Yes` and `No` are always shown or hidden together.
    virtual void setYesNoVisible(bool visible) = 0;

    virtual void setBTimeVisible(bool visible) = 0;
    virtual void setBTimeText(const QString &text) = 0;

    // Period in milliseconds; 0 stops the timer.
    virtual void setBlitzInterval(int ms) = 0;
    virtual void setTimerInterval(int ms) = 0;

    // Stops every cue and plays `cue` from its start. The core only calls it
    // while the sound is switched on.
    virtual void playCue(int cue) = 0;

    // A modal box with an OK button; an empty title means the application's.
    virtual void messageBox(const QString &text, const QString &title = QString()) = 0;
    // A modal box with Yes and No; true for Yes.
    virtual bool questionBox(const QString &text, const QString &title) = 0;
    // A modal input box with an empty default; an empty text when cancelled.
    virtual QString inputBox(const QString &prompt, const QString &title) = 0;

    // Opens the honour board without waiting, or brings it to the front.
    virtual void showHonourBoard() = 0;

    // The game's review has changed: a word said, a game started or ended,
    // the dictionary changed. A window showing it reads it again.
    virtual void reviewChanged() {}
};
