#pragma once

#include "Twips.h"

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

    TwipRect Image1{0, 0, 11880, 8640};

    // Beyond the board: the buttons of the game's review and of the player's
    // own words, placed by `placeReviewButtons`.
    TwipRect Review{};
    TwipRect MyWords{};
    // The statistics' button, placed by `placeStatsButton`.
    TwipRect Stats{};
    // The word of the day's button, placed by `placeDaily`.
    TwipRect Daily{};

    float MainWordPoints = 27.75f;

    // Every step below, in order, for a screen of W x H twips at px, py
    // twips per pixel.
    static MainWindowLayout forScreen(float W, float H, float px, float py);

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

    // The review's and the own words' buttons, one above the other as wide as
    // the column, in its free part between the seconds and `Say`: as high as
    // the column's buttons where there is room, lower where there is not
    // (the 640 pixel screen), always clear of both.
    void placeReviewButtons(float py);

    // The statistics' button, as wide as the column, in the free strip between
    // the banner and `NewGame`: the strip of the review's buttons has no room
    // for a third one of readable height on the 640 pixel screen.
    void placeStatsButton(float py);

    // The word of the day's button: as wide as the column, in its free part
    // between the sound switch (or the word box's caption, where that reaches
    // into the column) and the status line, centred there; as high as
    // the column's buttons where there is room, lower where there is not
    // (the 72 DPI screen), a pixel clear of both at the least.
    void placeDaily(float py);
};
