#pragma once

#include "DayStreak.h"
#include "GameRank.h"
#include "StoredGame.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Dictionary;
struct CountableWords;

// The player's record made from the history. A game cut short is counted
// as such and nowhere else: not in a rate, a run, a best or an average.
struct HistoryStats {
    struct Tally {
        Level level = Level::Easy;
        Strength strength = Strength::Strong;
        int finished = 0;
        int won = 0;
        int lost = 0;
        int drawn = 0;
        int cutShort = 0;
        std::optional<int> bestMargin;
        qint64 playerPoints = 0; // over the finished games
        int currentRun = 0;      // wins in a row up to the newest finished game
        int longestRun = 0;
        // The finished games with a rank and without a hint, counted per
        // step of GameRank::ladder(): a hint helps, so hinted games are
        // counted apart (`hinted`, cut short or not) and in no rank figure.
        QList<int> ranks = QList<int>(GameRank::ladder().size(), 0);
        int hinted = 0;

        int rankedGames() const;
        // The highest step reached, and the median (the lower of the two
        // middle ones); none before a ranked game.
        std::optional<int> bestRank() const;
        std::optional<int> typicalRank() const;

        double winRate() const { return finished ? double(won) / finished : 0.0; }
        double averagePoints() const { return finished ? double(playerPoints) / finished : 0.0; }
    };

    // The word of the day: each day's counted game (played out on its date,
    // neither a replay nor from the archive), the days won one after another
    // and the days played one after another, won or lost.
    struct Daily {
        int days = 0;
        int won = 0;
        int currentRun = 0; // ends today or yesterday, else it is over
        int longestRun = 0;
        DayStreak played;
        std::optional<int> bestMargin;
        QDate bestDate;
    };

    // Every different word the player has said, against the dictionary as
    // it is now.
    struct Collection {
        qsizetype words = 0;
        QString longest;
        qsizetype inDictionary = 0;    // of `words`, those the dictionary holds
        qsizetype dictionaryWords = 0; // all it holds
    };

    static constexpr int ChartGames = 50;

    // One tally for each level and strength, easy and strong first.
    QList<Tally> tallies;
    Tally total; // every level and strength together
    Daily daily;
    // The margins of the last ChartGames finished games, oldest first.
    QList<int> recentMargins;
    // Each day's counted game's margin, from which `daily` is made.
    QMap<QDate, int> dailyMargins;

    // From the games newest first, as HistoryStore::games gives them.
    static HistoryStats of(const QList<StoredGame> &newestFirst, const QDate &today);
    // Counts one game newer than every game counted so far, as `of` would
    // have with it: a game kept while the record is shown.
    void add(const StoredGame &newest, const QDate &today);
    // The player's distinct words against the dictionary; the words as the
    // dictionary gave them when taken (Dictionary::countable) may be counted
    // on any thread.
    static Collection collection(const QStringList &playerWords, const Dictionary &dictionary);
    static Collection collection(const QStringList &playerWords, const CountableWords &words);

    const Tally &tally(Level level, Strength strength) const;
};
