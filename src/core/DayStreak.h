#pragma once

#include <QDate>
#include <QList>

// Days one after another: the days a word of the day was played out, or won.
// The current streak is the one that ends today or yesterday (today's game
// may yet be played); an older one is over.
struct DayStreak {
    int current = 0;
    int longest = 0;

    // `days` in any order, repeats allowed.
    static DayStreak of(QList<QDate> days, const QDate &today);
};
