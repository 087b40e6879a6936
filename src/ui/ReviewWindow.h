#pragma once

#include "GameReview.h"

#include <QWidget>

#include <functional>

class Game;
class QLabel;
class QScreen;
class QTreeWidget;

// "Разбор игры": during a game how many words are left per length, without
// naming one; after it every word the main word makes, with who said it.
// It stays beside the main window without blocking it and follows the game
// while open.
class ReviewWindow : public QWidget
{
    Q_OBJECT
public:
    // A window of its own, kept in front of `mainWindow` and closed with it.
    ReviewWindow(const Game &game, QWidget *mainWindow, const QScreen *screen);
    // The review `source` gives, titled `title`: a game of the history.
    ReviewWindow(std::function<GameReview()> source, const QString &title, QWidget *owner,
                 const QScreen *screen);

    // Reads the game's review again.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<GameReview()> m_source;
    const QScreen *m_screen;
    bool m_placed = false;
    QLabel *m_mainWord = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_longest = nullptr;
    QLabel *m_legend = nullptr;
    QTreeWidget *m_words = nullptr;
};
