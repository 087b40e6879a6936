#pragma once

#include <QString>

struct GameReview;

// "Подсказка": the length and the first letter of a word the main word still
// makes and nobody has said; asked again while that word is still open, one
// more letter. The word is a common one long enough to matter: of the
// lengths of four letters and more, the one with the most words left (the
// longest such when two tie), and in it the first word in the dictionary's
// order, which runs from the commonest word down. With no word of four
// letters left, the same among the shorter ones.
struct GameHint {
    QString word; // empty: nothing left to hint at
    int lettersShown = 0;

    // The hint after `previous` for the game as `review` shows it.
    static GameHint next(const GameReview &review, const GameHint &previous);

    // «Подсказка: 6 букв, на «П»», asked again «…на «ПО»».
    QString text() const;
};
