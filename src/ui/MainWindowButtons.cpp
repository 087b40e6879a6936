// The buttons of the main window beyond the board's own, one row each: the
// window makes, describes, connects and lays them out from this table
// (MainWindowLayout::placeExtraButtons), and the layout tests check every
// row on every screen.
#include "MainWindow.h"

const std::vector<MainWindow::ExtraButton> &MainWindow::extraButtons()
{
    // One row a button, kept one line each, so that a new one is a line.
    // clang-format off
    static const std::vector<ExtraButton> rows = {
        {"Review",  QStringLiteral("Разбор игры"), Qt::Key_F3, {}, ButtonStrip::BelowSeconds, &MainWindow::openReview},
        {"MyWords", QStringLiteral("Мои слова"),   Qt::Key_F4, {}, ButtonStrip::BelowSeconds, &MainWindow::openMyWords},
        {"Stats",   QStringLiteral("Статистика"),  Qt::Key_F5, {}, ButtonStrip::AboveNewGame, &MainWindow::openStats},
        {"Hint",    QStringLiteral("Подсказка"),   Qt::Key_F9, QStringLiteral("Назвать длину и первые буквы слова, которое ещё никто не назвал; игра с подсказкой не попадает в таблицу рекордов"), ButtonStrip::BelowSeconds, &MainWindow::hint},
        {"Resume",  QStringLiteral("Продолжить игру"), Qt::Key_F12, QStringLiteral("Продолжить игру, прерванную закрытием окна, с теми же словами, очками и временем на ход"), ButtonStrip::BesideAnswers, &MainWindow::resumeKept},
        {"Daily",   QStringLiteral("Слово дня"),   Qt::Key_F6, QStringLiteral("Сразу начать игру на слове дня, одном в этот день для всех"), ButtonStrip::BelowSound, &MainWindow::startDaily},
        {"Archive", QStringLiteral("Архив"),       Qt::Key_F10, QStringLiteral("Сыграть слово дня одного из прошлых дней"), ButtonStrip::BelowSeconds, &MainWindow::openArchive},
    };
    // clang-format on
    return rows;
}

QStringList MainWindow::extraButtonNames()
{
    QStringList names;
    for (const ExtraButton &row : extraButtons())
        names << QLatin1String(row.name);
    return names;
}

std::vector<ButtonStrip> MainWindow::extraButtonStrips()
{
    std::vector<ButtonStrip> strips;
    for (const ExtraButton &row : extraButtons())
        strips.push_back(row.strip);
    return strips;
}
