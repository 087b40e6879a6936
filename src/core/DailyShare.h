#pragma once

#include <QDate>
#include <QString>

struct GameReview;

// What a player may tell others of a game of the word of the day without
// giving away a word: the date, both scores, how many words the player found
// of how many the main word makes, the length of the player's longest, the
// rank and the hints taken.
namespace DailyShare {

// The game beyond its review.
struct Day {
    QDate date;
    bool replay = false;
    bool archive = false; // an earlier date's, played from the archive
    int hints = -1;       // hints taken; below 0 where the game keeps none
};

// «Кронслов · слово дня 19.12.2026 · я 46 : 120 компьютер · мои слова: 12 из
// 87, самое длинное — 7 букв · ранг: Знаток · подсказок: 2»; a replay or an
// archive's game says so after the date. The scores are the review's points,
// a point a letter, as the game counts them; the rank is GameRank's of them.
QString text(const Day &day, const GameReview &review);

} // namespace DailyShare
