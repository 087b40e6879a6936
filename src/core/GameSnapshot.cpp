/*
 * Turns a game under way into compact JSON and back, and into the result record of an ended game.
 * fromJson() fills a snapshot field by field and gives up at the first one it refuses, so a caller
 * gets either a whole game or nothing. The scores are worked out again from the words and must
 * equal the stored ones. A field added to the struct has to be taken into toJson(), fromJson() and
 * operator==, and into resultOf() if the result is to carry it.
 */
#include "GameSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace {

constexpr int kVersion = 1;

QString speakerName(Speaker s)
{
    // Whatever is not Computer is written as "player", so a word marked Nobody would come back as
    // the player's. The words of a snapshot need a real side.
    return s == Speaker::Computer ? QStringLiteral("computer") : QStringLiteral("player");
}

std::optional<Speaker> speakerOf(const QString &name)
{
    if (name == QLatin1String("computer"))
        return Speaker::Computer;
    if (name == QLatin1String("player"))
        return Speaker::Player;
    return std::nullopt;
}

bool isWholeNumber(const QJsonValue &v, double least, double most)
{
    // A missing value or a string fails isDouble(), and a fraction fails the comparison with its
    // floor: 2.5 has floor 2. Callers test this before trusting toInt(), which gives 0 for a
    // number it cannot hold as an int.
    return v.isDouble() && std::floor(v.toDouble()) == v.toDouble() && v.toDouble() >= least &&
           v.toDouble() <= most;
}

} // namespace

QByteArray GameSnapshot::toJson() const
{
    QJsonArray said;
    // Each word becomes a two-item array of text and side, and the array keeps the order said.
    for (const SaidWord &w : words)
        said.append(QJsonArray{w.text, speakerName(w.speaker)});
    QJsonObject o{
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("level"), int(level)},
        {QStringLiteral("strength"),
         strength == Strength::Weak ? QStringLiteral("weak") : QStringLiteral("strong")},
        {QStringLiteral("timeLimit"), timeLimit},
        {QStringLiteral("timeLeft"), timeLeft},
        {QStringLiteral("mainWord"), mainWord},
        {QStringLiteral("words"), said},
        {QStringLiteral("playerScore"), playerScore},
        {QStringLiteral("computerScore"), computerScore},
        {QStringLiteral("hints"), hints},
        {QStringLiteral("startedAt"), startedAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("dailyDate"),
         dailyDate.isValid() ? dailyDate.toString(Qt::ISODate) : QString()},
        {QStringLiteral("dailyReplay"), dailyReplay},
        {QStringLiteral("archive"), archive},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<GameSnapshot> GameSnapshot::fromJson(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // A missing or non-numeric version reads as 0, so it is refused like any other number that is
    // not kVersion.
    if (o.value(QStringLiteral("version")).toInt() != kVersion)
        return std::nullopt;

    GameSnapshot s;
    const QJsonValue level = o.value(QStringLiteral("level"));
    if (!isWholeNumber(level, 1, 3))
        return std::nullopt;
    // The range check above admits just the values 1 to 3, which are the enumerators of Level, so
    // the cast cannot make an unnamed level.
    s.level = Level(level.toInt());
    const QString strength = o.value(QStringLiteral("strength")).toString();
    if (strength != QLatin1String("weak") && strength != QLatin1String("strong"))
        return std::nullopt;
    s.strength = strength == QLatin1String("weak") ? Strength::Weak : Strength::Strong;
    s.timeLimit = o.value(QStringLiteral("timeLimit")).toDouble(-1);
    s.timeLeft = o.value(QStringLiteral("timeLeft")).toDouble(-1);
    // A missing or non-numeric time was read as -1 and is refused here. Written as !(x >= 0), the
    // test would refuse NaN as well, which x < 0 would let pass. A limit of 30 with 31 left is
    // refused, and with no limit (0) the time left must be 0.
    if (!(s.timeLimit >= 0) || !(s.timeLeft >= 0) || s.timeLeft > s.timeLimit)
        return std::nullopt;
    s.mainWord = o.value(QStringLiteral("mainWord")).toString();
    if (s.mainWord.isEmpty())
        return std::nullopt;

    // One point a letter: the scores are the words' letters, each word once.
    int player = 0;
    int computer = 0;
    QSet<QString> seen;
    const QJsonValue words = o.value(QStringLiteral("words"));
    if (!words.isArray())
        return std::nullopt;
    const QJsonArray entries = words.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An entry that is no array gives an empty one, and reading past its end gives an empty
        // text and no speaker, so the check below refuses it without a test of its own here.
        const QJsonArray pair = entries.at(i).toArray();
        const QString text = pair.at(0).toString();
        const std::optional<Speaker> speaker = speakerOf(pair.at(1).toString());
        if (pair.size() != 2 || text.isEmpty() || !speaker || seen.contains(text))
            return std::nullopt;
        seen.insert(text);
        (*speaker == Speaker::Computer ? computer : player) += int(text.size());
        s.words.append({text, *speaker});
    }
    const QJsonValue playerScore = o.value(QStringLiteral("playerScore"));
    const QJsonValue computerScore = o.value(QStringLiteral("computerScore"));
    const QJsonValue hints = o.value(QStringLiteral("hints"));
    // A player's words of 4 and 5 letters require a stored playerScore of 9. The whole-number test
    // has to come first: a score of 2.5 would read as 0 through toInt() and match a player who has
    // said nothing.
    if (!isWholeNumber(playerScore, 0, INT_MAX) || !isWholeNumber(computerScore, 0, INT_MAX) ||
        !isWholeNumber(hints, 0, INT_MAX) || playerScore.toInt() != player ||
        computerScore.toInt() != computer)
        return std::nullopt;
    s.playerScore = player;
    s.computerScore = computer;
    s.hints = hints.toInt();

    s.startedAt =
        QDateTime::fromString(o.value(QStringLiteral("startedAt")).toString(), Qt::ISODateWithMs);
    if (!s.startedAt.isValid())
        return std::nullopt;
    // The text holds the time in UTC with milliseconds. Converting it to local time keeps the same
    // instant, so the snapshot still compares equal to the one that was written.
    s.startedAt = s.startedAt.toLocalTime();
    const QString daily = o.value(QStringLiteral("dailyDate")).toString();
    // An empty or missing date means an ordinary game and leaves dailyDate null; a text that is
    // there but is no date refuses the game.
    if (!daily.isEmpty()) {
        s.dailyDate = QDate::fromString(daily, Qt::ISODate);
        if (!s.dailyDate.isValid())
            return std::nullopt;
    }
    s.dailyReplay = o.value(QStringLiteral("dailyReplay")).toBool();
    s.archive = o.value(QStringLiteral("archive")).toBool();
    // Missing flags read as false. Either flag set without a date contradicts itself, as both
    // speak of the word of some day.
    if ((s.dailyReplay || s.archive) && !s.dailyDate.isValid())
        return std::nullopt;
    return s;
}

bool GameSnapshot::operator==(const GameSnapshot &other) const
{
    // The sizes are compared first so that the loop can index both lists by the same `i`.
    if (words.size() != other.words.size())
        return false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].text != other.words[i].text || words[i].speaker != other.words[i].speaker)
            return false;
    }
    return level == other.level && strength == other.strength && timeLimit == other.timeLimit &&
           timeLeft == other.timeLeft && mainWord == other.mainWord &&
           playerScore == other.playerScore && computerScore == other.computerScore &&
           hints == other.hints && startedAt == other.startedAt && dailyDate == other.dailyDate &&
           dailyReplay == other.dailyReplay && archive == other.archive;
}

// Copies the snapshot without changing it. The time left on the move is not passed on, and
// `archive` becomes the result's dailyArchive.
GameResult GameSnapshot::resultOf(GameEnding ending, const QDateTime &endedAt) const
{
    GameResult result;
    result.level = level;
    result.strength = strength;
    result.timeLimit = timeLimit;
    result.mainWord = mainWord;
    result.words = words;
    result.playerScore = playerScore;
    result.computerScore = computerScore;
    result.ending = ending;
    result.startedAt = startedAt;
    result.endedAt = endedAt;
    result.dailyDate = dailyDate;
    result.dailyReplay = dailyReplay;
    result.dailyArchive = archive;
    result.hints = hints;
    return result;
}
