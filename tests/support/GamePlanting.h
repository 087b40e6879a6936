#pragma once

#include "Game.h"

// What a test or a benchmark plants in a game that no start makes: a main
// word of any length (three letters, thirty-two), a strength without a
// start, the words an earlier game said, a game running without a start,
// a question open without a word said.
// Game names it its friend; only tests and benchmarks include it.
struct GamePlanting {
    static void mainWord(Game &game, const QString &banner) { game.m_state.banner = banner; }
    static void strength(Game &game, Strength strength) { game.m_state.strength = strength; }
    static void said(Game &game, const QString &word) { game.m_state.usedWords.append(word); }
    static void forgetSaid(Game &game) { game.m_state.usedWords.clear(); }
    static void running(Game &game) { game.m_state.gameOn = true; }
    // "Закончить игру" walks in the background from `words` words on.
    static void finishInBackgroundFrom(Game &game, qsizetype words)
    {
        game.m_finishInBackgroundFrom = words;
    }
    // Yes and No on offer, as after an unknown word, whatever was said.
    static void questionOpen(Game &game) { game.m_match.m_questionOpen = true; }
};
