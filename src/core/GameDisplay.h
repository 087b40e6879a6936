#pragma once

#include <QString>
#include <QStringList>

// The two sides of a game.
enum class Side {
    Player,
    Computer,
};

// What the status line says; the window gives each kind its colour.
enum class StatusKind {
    YourMove,  // "Ваш ход..."
    Refused,   // a word that does not fit, was said before or cannot be stored
    Question,  // the dictionary does not know the word: store it?
    GaveUp,    // the computer found nothing to say
    GameOver,  // "ИГРА ОКОНЧЕНА!"
    Choosing,  // the hard level's main word is still being chosen
    Finishing, // "Закончить игру" is still finding the computer's words
    Invitation, // "Нажмите кнопку "Новая игра"": no game runs, none is being asked for
    Hint, // "Подсказка": the length and the first letters of an open word
};

// The sound cues, numbered as the wave players that give them.
enum class Cue : int {
    Win = 0,
    Lose = 1,
    Time = 2,
    Rewind = 3,
    Illegal = 4,
    NewGame = 5,
};

// What the game core tells its front end, in the order things happen in the
// game. None of it waits for the player: what the core needs to ask comes
// back from its calls as a value. The main window implements it; tests use
// a recording implementation and the benchmarks a silent one.
class GameDisplay
{
public:
    virtual ~GameDisplay() = default;

    // The banner: the main word, or the result once a game is over.
    virtual void mainWordShown(const QString &text) = 0;

    virtual void statusShown(StatusKind kind, const QString &text) = 0;

    // Both word lists are empty again.
    virtual void listsCleared() = 0;
    // `word` was added to the list of `side`; it is the current entry and in view.
    virtual void wordAdded(Side side, const QString &word) = 0;
    // Several words added at once, the last of them current and in view.
    virtual void wordsAdded(Side side, const QStringList &words)
    {
        for (const QString &word : words)
            wordAdded(side, word);
    }
    // The score line of `side`, as it is written.
    virtual void scoreShown(Side side, const QString &text) = 0;

    // The typed word was taken or refused for good: the word box is empty.
    virtual void wordBoxCleared() = 0;
    // The question whether to store an unknown word is open (its answers
    // shown) or closed.
    virtual void questionOpen(bool open) = 0;

    // The seconds left for the move, shown; or the countdown hidden.
    virtual void countdownShown(const QString &seconds) = 0;
    virtual void countdownHidden() = 0;
    // While running, `Game::countdownTick` is due every `Game::TickPeriod`.
    virtual void tickingChanged(bool running) = 0;
    // While scheduled, `Game::openingMove` is due once, `Game::OpeningMoveDelay`
    // after this call; unscheduled, it is not.
    virtual void openingMoveScheduled(bool scheduled) = 0;

    // Stops every cue and plays `cue` from its start. The core only calls it
    // while the sound is switched on.
    virtual void playCue(Cue cue) = 0;

    // A text for a box with an OK button and the application's title. The
    // front end shows it once the core's call has returned, never inside it.
    virtual void message(const QString &text) = 0;

    // The rank of the game just played out («ранг: Знаток», GameRank::text),
    // shown beside its result; empty when the board is cleared.
    virtual void rankShown(const QString &text) { (void)text; }

    // The game's review has changed: a word said, a game started or ended,
    // the dictionary changed. A window showing it reads it again.
    virtual void reviewChanged() {}
};
