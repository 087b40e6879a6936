#pragma once

#include "Twips.h"

#include <vector>

// The free strips of the button column where the buttons beyond the board
// stand, from the top.
enum class ButtonStrip {
    AboveNewGame, // between the banner and `NewGame`
    BelowSeconds, // between the seconds and `Say`
    BelowSound,   // between the sound switch (or the word box's caption) and the status line
    // Beside ДА and НЕТ, right of НЕТ where there is room and over them where
    // there is not: for a button never shown while they may be, one that
    // goes once a game starts ("Продолжить игру").
    BesideAnswers,
};

// The places of the main window's controls, in twips: first as created,
// then fitted to the screen by `fitToScreen`, which runs once at load.
struct MainWindowLayout {
    TwipRect MainWord{120, 120, 11655, 615};
    TwipRect Label1{120, 720, 1695, 495};
    TwipRect Label2{6600, 720, 2535, 495};
    TwipRect List1{120, 1200, 4695, 4560};
    TwipRect List2{6600, 1200, 5175, 4560};
    TwipRect NewGame{5040, 1200, 1335, 495};
    TwipRect BTime{5280, 1680, 855, 495};
    TwipRect Say{5040, 2520, 1335, 495};
    TwipRect Pass{5040, 3240, 1335, 495};
    TwipRect Record{5040, 3960, 1335, 495};
    TwipRect About{5040, 5280, 1335, 495};
    TwipRect Snd{5160, 5880, 945, 465};
    TwipRect Label3{120, 5760, 4695, 375};
    TwipRect Score1{120, 6240, 4695, 375};
    TwipRect Score2{6600, 6240, 5175, 375};
    TwipRect myword{120, 6720, 4695, 375};
    TwipRect Yes{4200, 7200, 1335, 495};
    TwipRect No{6000, 7200, 1335, 495};
    TwipRect Status{0, 7680, 11775, 855};
    TwipRect Finish{5040, 3600, 1335, 495}; // placed by placeFinish
    // Beyond the board: the time to the next word of the day, placed by
    // placeNextWord.
    TwipRect NextWord{9240, 750, 2535, 435};
    TwipRect Rank{0, 8535, 11775, 450}; // placed by placeRank

    TwipRect Image1{0, 0, 11880, 8640};

    // Beyond the board: one place for each button of the main window's
    // table of them, in the table's order (placeExtraButtons).
    std::vector<TwipRect> extra;

    float MainWordPoints = 27.75f;

    // Every step below, in order, for a screen of W x H twips at px, py
    // twips per pixel, with the buttons beyond the board wanted in `strips`.
    static MainWindowLayout forScreen(float W, float H, float px, float py,
                                      const std::vector<ButtonStrip> &strips);

    // W and H: the screen's size in twips; px, py: its twips per pixel.
    void fitToScreen(float W, float H, float px, float py);

    // Where the answer buttons of the dictionary question go: side by side on
    // the free strip between the computer's score and the status line, so
    // that they cover no other control on any screen.
    void placeYesNo(float px);

    // Where "Закончить игру" goes: a button of the column, in the free space
    // between `Pass` and `Record`, centred in it; lower than the others where
    // that space is lower than they are, so that it covers neither.
    void placeFinish(float py);

    // The time to the next word of the day: the free end of the caption row
    // right of "КОМПЬЮТЕР:", which the window's frame never takes; the text
    // is fitted to it (NextWordLabel).
    void placeNextWord(float px, float py);
    // Where the rank of a game played out goes, beyond the board: on the
    // strip of the answer buttons, as wide as the computer's list. The two
    // are never shown together: the rank only once a game is over, the
    // answers only while it runs.
    void placeRank();

    // The buttons beyond the board, one for each entry of `strips`, by one
    // rule: each as wide as the column, those of a strip one above the other,
    // centred in it, as high as the column's buttons where there is room and
    // lower where there is not, a pixel clear of their neighbours at the
    // least. A strip takes as many as stay MinButtonPixels high; the rest
    // stand side by side in the caption row beside the player's caption,
    // from the column outwards.
    void placeExtraButtons(const std::vector<ButtonStrip> &strips, float px, float py);
    static constexpr float MinButtonPixels = 18.0f;

    // The free strip `strip` of the column: its top and its height.
    std::pair<float, float> stripOf(ButtonStrip strip) const;
};
