#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class Game;
class HistoryStore;
class HistoryTableModel;
class MarginChart;
class QLabel;
class QScreen;
class QTableView;
class QTableWidget;
class ReviewWindow;
struct HistoryStats;

// "Статистика": the player's record from the history. Three pages: the
// tallies of every level and strength with the daily run and the player's
// collection of words; the chart of the last games' margins; every game,
// newest first, each of which opens its review. It resets the history (not
// the honour board) and saves it as a CSV file. It stays beside the main
// window without blocking it and is read again whenever a game ends.
class StatsWindow : public QWidget
{
    Q_OBJECT
public:
    // The game gives the dictionary, as it is now, to judge past games by.
    StatsWindow(HistoryStore &store, Game &game, QWidget *mainWindow, const QScreen *screen);

    // Reads the history again.
    void refresh();
    // How the reset is made: on the history writer's thread, `done` called
    // back on this one. None in a run that writes nothing.
    using Clear = std::function<void(std::function<void(bool)> done)>;
    void setClear(Clear clear) { m_clear = std::move(clear); }
    // Opens the review of the history's row `row`, newest first.
    void openGame(int row);
    // Writes the history as CSV to `path`; the player's error text, or empty.
    QString exportTo(const QString &path);

    // The review of a past game while it is open, otherwise null.
    ReviewWindow *reviewWindow() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillTallies(const HistoryStats &stats);
    void fillSummaries(const HistoryStats &stats);
    void resetStats();
    void exportCsv();

    HistoryStore &m_store;
    Game &m_game;
    const QScreen *m_screen;
    bool m_placed = false;
    QLabel *m_summary = nullptr;
    QTableWidget *m_tallies = nullptr;
    QLabel *m_daily = nullptr;
    QLabel *m_collection = nullptr;
    QLabel *m_chartCaption = nullptr;
    MarginChart *m_chart = nullptr;
    QTableView *m_history = nullptr;
    HistoryTableModel *m_model = nullptr;
    QPointer<ReviewWindow> m_review;
    Clear m_clear;
};
