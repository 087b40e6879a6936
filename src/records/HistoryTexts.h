#pragma once

#include "GameResult.h"

#include <QString>

// How the statistics window and the CSV file name a game's level, the
// computer's strength, the result and the way the game ended.
namespace HistoryTexts {

QString level(Level level);   // "Просто", "Средне", "Сложно"
QString strength(Strength s); // "сильный", "слабый"
QString result(const GameResult &game); // "победа", "поражение", "ничья", "прервана"
QString ending(GameEnding ending); // "компьютеру нечего сказать", ...

} // namespace HistoryTexts
