#pragma once

#include <QDate>
#include <QString>

struct GameReview;

// What a player may tell others of a game of the word of the day without
// giving away a word: the date, both scores, how many words the player found
// of how many the main word makes, and the length of the player's longest.
namespace DailyShare {

// «Кронслов · слово дня 19.12.2026 · я 46 : 120 компьютер · мои слова: 12 из
// 87, самое длинное — 7 букв»; a replay says so after the date.
// The scores are the review's points, a point a letter, as the game counts them.
QString text(const QDate &date, bool replay, const GameReview &review);

} // namespace DailyShare
