#pragma once

#include "GameResult.h"
#include "GameReview.h"
#include "GameState.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A game under way, as it stands between two moves: enough to take it up
// again exactly after the window closed or the process was killed. Kept as
// a small JSON text; a text that is damaged, from a newer game, or whose
// scores do not add up to its words, is refused as a whole.
struct GameSnapshot {
    Level level = Level::Easy;
    Strength strength = Strength::Strong;
    double timeLimit = 0;  // seconds per move, 0 for no limit
    double timeLeft = 0;   // of the player's move, when there is a limit
    QString mainWord;      // in capitals, as the banner shows it
    QList<SaidWord> words; // in the order said
    int playerScore = 0;
    int computerScore = 0;
    int hints = 0;
    QDateTime startedAt;
    QDate dailyDate; // null for an ordinary game
    bool dailyReplay = false;
    bool archive = false; // a word of an earlier day, played from the archive

    QByteArray toJson() const;
    // The game as its end's listeners are told of it, ended by `ending` at
    // `endedAt`: a kept game that is not taken up again is kept in the
    // history as cut short.
    GameResult resultOf(GameEnding ending, const QDateTime &endedAt) const;
    static std::optional<GameSnapshot> fromJson(const QByteArray &json);

    bool operator==(const GameSnapshot &other) const;
};
