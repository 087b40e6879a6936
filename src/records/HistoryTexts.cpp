/*
 * Maps a game's values to the Russian words shown for them, without any state.
 */
#include "HistoryTexts.h"

QString HistoryTexts::level(Level level)
{
    // Without a default the compiler can warn of a level added later; Easy leaves the switch for
    // the last return, which also answers a value outside the enum.
    switch (level) {
    case Level::Easy:
        break;
    case Level::Medium:
        return QStringLiteral("Средне");
    case Level::Hard:
        return QStringLiteral("Сложно");
    }
    return QStringLiteral("Просто");
}

QString HistoryTexts::strength(Strength s)
{
    return s == Strength::Weak ? QStringLiteral("слабый") : QStringLiteral("сильный");
}

QString HistoryTexts::result(const GameResult &game)
{
    // Asked before the margin, so a game cut short is neither won nor lost, whatever its score.
    if (game.cutShort())
        return QStringLiteral("прервана");
    if (game.margin() > 0)
        return QStringLiteral("победа");
    return game.margin() < 0 ? QStringLiteral("поражение") : QStringLiteral("ничья");
}

QString HistoryTexts::ending(GameEnding ending)
{
    switch (ending) {
    case GameEnding::ComputerOutOfWords:
        break;
    case GameEnding::Finished:
        return QStringLiteral("«Закончить игру»");
    case GameEnding::CutShortByNewGame:
        return QStringLiteral("прервана новой игрой");
    case GameEnding::CutShortByClose:
        return QStringLiteral("прервана закрытием окна");
    }
    return QStringLiteral("компьютеру нечего сказать");
}
