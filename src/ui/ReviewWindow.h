#pragma once

#include "GameReview.h"

#include <QWidget>

#include <functional>

class Game;
class QLabel;
class QPushButton;
class QScreen;
class QTreeWidget;
class QTreeWidgetItem;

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

Q_SIGNALS:
    // Each time refresh() has shown the review afresh.
    void refreshed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The word of a row, when it is one to look up; empty otherwise.
    QString wordOf(const QTreeWidgetItem *item) const;
    // Puts the day's result, without a word, on the clipboard.
    void share();

    std::function<GameReview()> m_source;
    // Whether the running dictionary holds a word, which is then looked up;
    // none for a game of the history.
    std::function<bool(const QString &)> m_holdsWord;
    // The text "Поделиться" copies for a game of the word of the day, else
    // empty; none for a game of the history.
    std::function<QString(const GameReview &)> m_shareText;
    const QScreen *m_screen;
    bool m_placed = false;
    QLabel *m_mainWord = nullptr;
    QLabel *m_summary = nullptr;
    // After a game: its rank and hints (GameRank::summary).
    QLabel *m_rank = nullptr;
    QLabel *m_longest = nullptr;
    QLabel *m_legend = nullptr;
    QTreeWidget *m_words = nullptr;
    // After a game of the word of the day: its result, for others.
    QPushButton *m_share = nullptr;
    QLabel *m_shared = nullptr;
};
