#pragma once

#include <QList>
#include <QString>

struct GameReview;

// A rank for every game, won or lost: the share of the main word's possible
// points that the player found. The possible points are the letters of every
// word the review lists (the dictionary's words that fit the main word, and
// the words said that it no longer holds). The computer takes most of the
// long words, so the ladder starts low: a player who finds one word in
// twenty-five already climbs, and a third of the points is near the top.
namespace GameRank {

struct Step {
    QString name;
    int permille; // the least share, in thousandths, that gives the rank
};

// Lowest first; the first step's share is 0.
const QList<Step> &ladder();

// The step reached with `points` of `possible` (0 when nothing is possible).
int indexOf(qsizetype points, qsizetype possible);
QString nameOf(qsizetype points, qsizetype possible);

qsizetype possiblePoints(const GameReview &review);
// The player's rank in a review.
int indexOf(const GameReview &review);

// «ранг: Знаток»: the rank as the texts around the result give it.
QString text(int index);

// After a game, for its review: «Ранг: Знаток — ваши очки: 7 из 72
// возможных (9,7 %)», and «, подсказок: 2» when it took any.
QString summary(const GameReview &review);

} // namespace GameRank
