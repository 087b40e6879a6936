/*
 * Turns stored games into running totals, win runs, rank counts and daily results, either from the
 * whole list or by adding one game to an earlier result. Both ways share the same counting
 * helpers, which must be fed oldest first because runs and the day's counted game depend on order.
 * The tallies sit in a flat list that of() fills, so add() and tally() need a record made by it.
 * The word collection is worked out separately, from the words alone.
 */
#include "HistoryStats.h"

#include "Dictionary.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Must agree with the order in which of() appends the tallies, and needs the levels numbered 1 to
// 3: level 3 with Weak gives (3 - 1) * 2 + 1 = 5, the last of six.
int indexOf(Level level, Strength strength)
{
    return (static_cast<int>(level) - 1) * 2 + (strength == Strength::Weak ? 1 : 0);
}

void count(HistoryStats::Tally &t, const GameResult &g)
{
    t.hinted += g.hinted() ? 1 : 0;
    // Leaving here keeps the current run as it was: a win, a game cut short and a win make a run
    // of 2.
    if (g.cutShort()) {
        ++t.cutShort;
        return;
    }
    ++t.finished;
    const int margin = g.margin();
    if (margin > 0)
        ++t.won;
    else if (margin < 0)
        ++t.lost;
    else
        ++t.drawn;
    // The first finished game sets the best even when lost: a lone -7 gives -7, not 0.
    t.bestMargin = std::max(t.bestMargin.value_or(margin), margin);
    t.playerPoints += g.playerScore;
    // Oldest first: a win lengthens the run, anything else ends it.
    t.currentRun = margin > 0 ? t.currentRun + 1 : 0;
    t.longestRun = std::max(t.longestRun, t.currentRun);
    if (g.ranked() && !g.hinted() && g.rank < t.ranks.size())
        ++t.ranks[g.rank];
}

// The first counted game of each day; later ones of the day are replays.
void countDay(QMap<QDate, int> &margins, const GameResult &g)
{
    if (g.countsForDay() && !margins.contains(g.dailyDate))
        margins.insert(g.dailyDate, g.margin());
}

// The map yields its days in date order, so one pass finds the runs: wins on the 1st, 2nd and 4th
// give 1, 2, 1. A lost day sets the run to 0, and a missing day restarts it at the next win.
HistoryStats::Daily dailyOf(const QMap<QDate, int> &margins, const QDate &today)
{
    HistoryStats::Daily d;
    d.days = int(margins.size());
    int run = 0;
    QDate previous;
    for (auto it = margins.cbegin(); it != margins.cend(); ++it) {
        const bool won = it.value() > 0;
        d.won += won ? 1 : 0;
        if (!won)
            run = 0;
        else
            run = previous.isValid() && previous.daysTo(it.key()) == 1 && run > 0 ? run + 1 : 1;
        d.longestRun = std::max(d.longestRun, run);
        // Strictly greater, so of equal margins the earliest date stays.
        if (!d.bestMargin || it.value() > *d.bestMargin) {
            d.bestMargin = it.value();
            d.bestDate = it.key();
        }
        previous = it.key();
    }
    // A run still goes on while today's game may yet be played.
    d.currentRun = previous.isValid() && previous.daysTo(today) <= 1 ? run : 0;
    d.played = DayStreak::of(margins.keys(), today);
    return d;
}

} // namespace

HistoryStats HistoryStats::of(const QList<StoredGame> &newestFirst, const QDate &today)
{
    HistoryStats stats;
    for (Level level : {Level::Easy, Level::Medium, Level::Hard}) {
        for (Strength strength : {Strength::Strong, Strength::Weak}) {
            Tally t;
            t.level = level;
            t.strength = strength;
            stats.tallies.append(t);
        }
    }
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it) {
        const GameResult &g = it->game;
        count(stats.tallies[indexOf(g.level, g.strength)], g);
        count(stats.total, g);
        countDay(stats.dailyMargins, g);
    }
    // Walked from the newest so that it can stop at ChartGames; prepending turns the order round,
    // and games cut short take no place.
    for (const StoredGame &s : newestFirst) {
        if (stats.recentMargins.size() == ChartGames)
            break;
        if (!s.game.cutShort())
            stats.recentMargins.prepend(s.game.margin());
    }
    stats.daily = dailyOf(stats.dailyMargins, today);
    return stats;
}

void HistoryStats::add(const StoredGame &newest, const QDate &today)
{
    const GameResult &g = newest.game;
    count(tallies[indexOf(g.level, g.strength)], g);
    count(total, g);
    if (!g.cutShort()) {
        recentMargins.append(g.margin());
        if (recentMargins.size() > ChartGames)
            recentMargins.removeFirst();
    }
    countDay(dailyMargins, g);
    // Made anew from all the days, since `today` may have moved on and ended a run.
    daily = dailyOf(dailyMargins, today);
}

int HistoryStats::Tally::rankedGames() const
{
    int n = 0;
    for (int c : ranks)
        n += c;
    return n;
}

std::optional<int> HistoryStats::Tally::bestRank() const
{
    for (qsizetype i = ranks.size() - 1; i >= 0; --i) {
        if (ranks[i] > 0)
            return int(i);
    }
    return std::nullopt;
}

// With counts {0, 2, 0, 2}, n is 4 and the game sought is number 1; the sum passes 1 at step 1,
// the lower of the middle steps 1 and 3.
std::optional<int> HistoryStats::Tally::typicalRank() const
{
    const int n = rankedGames();
    if (n == 0)
        return std::nullopt;
    // The (n - 1) / 2-th game from the lowest, counting from 0.
    int below = 0;
    for (qsizetype i = 0; i < ranks.size(); ++i) {
        below += ranks[i];
        if (below > (n - 1) / 2)
            return int(i);
    }
    return std::nullopt;
}

const HistoryStats::Tally &HistoryStats::tally(Level level, Strength strength) const
{
    return tallies.at(indexOf(level, strength));
}

HistoryStats::Collection HistoryStats::collection(const QStringList &playerWords,
                                                  const Dictionary &dictionary)
{
    return collection(playerWords, dictionary.countable());
}

HistoryStats::Collection HistoryStats::collection(const QStringList &playerWords,
                                                  const CountableWords &words)
{
    Collection c;
    c.words = playerWords.size();
    for (const QString &w : playerWords) {
        if (w.size() > c.longest.size() || (w.size() == c.longest.size() && w < c.longest))
            c.longest = w;
    }
    // One walk over the stored words (a lookup of one word walks a bucket),
    // leaving out those taken out since. Views, so that the walk copies no word.
    QSet<QStringView> unseen;
    unseen.reserve(playerWords.size());
    for (const QString &w : playerWords)
        unseen.insert(w);
    // Moves along with n, which works only while the removed numbers ascend without repeats.
    auto removed = words.removed.cbegin();
    for (std::uint32_t n = 0; n < words.index.size() && !unseen.isEmpty(); ++n) {
        if (removed != words.removed.cend() && *removed == n) {
            ++removed;
            continue;
        }
        // Removing the word as it is found counts it once, and lets the walk end when none is
        // left.
        c.inDictionary += unseen.remove(words.index.text(n)) ? 1 : 0;
    }
    // Taken from the sizes, as the walk may have stopped early.
    c.dictionaryWords = qsizetype(words.index.size()) - qsizetype(words.removed.size());
    return c;
}
