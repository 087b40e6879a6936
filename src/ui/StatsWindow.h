#pragma once

#include "BackgroundJob.h"
#include "HistoryStats.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DayFigures;
class Game;
class HistoryStore;
class HistoryTableModel;
class MarginChart;
class QLabel;
class QScreen;
class QTableView;
class QTableWidget;
class RankPage;
class ReviewWindow;

// "Статистика": the player's record from the history. Four pages: the
// tallies of every level and strength with the daily run and the player's
// collection of words; the chart of the last games' margins; every game,
// newest first, each of which opens its review; the ranks (RankPage). It
// resets the history (not the honour board) and saves it as a CSV file. It stays beside the main
// window without blocking it. Every read is on a thread of its own: the
// window opens at once and fills in when the read is done; a game kept
// while it is open reads and counts that game alone.
class StatsWindow : public QWidget
{
    Q_OBJECT
public:
    // The game gives the dictionary, as it is now, to judge past games by.
    StatsWindow(HistoryStore &store, Game &game, QWidget *mainWindow, const QScreen *screen);
    ~StatsWindow() override;

    // Reads what the history holds that is not shown yet: the games kept
    // since, or all of it where the file is not the one read before.
    void refresh();
    // The game's dictionary is free again: a collection left uncounted is
    // counted now.
    void dictionaryReady();
    // A read, or the count of the collection, is under way.
    bool isReading() const { return m_reading != nullptr || m_counting != nullptr; }
    // The games' rows the window's reads have fetched, all told.
    qint64 gamesRead() const { return m_gamesRead; }
    // How the reset is made: on the history writer's thread, `done` called
    // back on this one. None in a run that writes nothing.
    using Clear = std::function<void(std::function<void(bool)> done)>;
    void setClear(Clear clear) { m_clear = std::move(clear); }
    // Opens the review of the history's row `row`, newest first, once its
    // words are read.
    void openGame(int row);
    // Writes the history as CSV to `path`, on the calling thread; the
    // player's error text, or empty.
    QString exportTo(const QString &path) const;

    // The review of a past game while it is open, otherwise null.
    ReviewWindow *reviewWindow() const;

Q_SIGNALS:
    // A read's figures are in the window (not yet painted).
    void readShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What a read found, on the reading thread.
    struct Read {
        bool read = true;  // false: the file is there and could not be read
        bool whole = true; // every game, or only those kept since
        QList<StoredGame> games;
        HistoryStats stats;
        QStringList playerWords; // of the games read; distinct in a whole read
        // Counted on the reading thread where the dictionary was free.
        std::optional<HistoryStats::Collection> collection;
        QByteArray collectionKey; // Dictionary::contentKey() of what it was counted against
        qsizetype fetched = 0;    // the games' rows read
    };
    void read(bool whole);
    void readFinished();
    void showRead(Read read);
    void fillTallies(const HistoryStats &stats);
    void fillSummaries(const HistoryStats &stats);
    void fillCollection();
    void collectionCounted();
    void resetStats();
    void exportCsv();

    HistoryStore &m_store;
    Game &m_game;
    const QScreen *m_screen;
    bool m_placed = false;
    QLabel *m_summary = nullptr;
    QTableWidget *m_tallies = nullptr;
    DayFigures *m_dayFigures = nullptr;
    QLabel *m_collection = nullptr;
    QLabel *m_chartCaption = nullptr;
    MarginChart *m_chart = nullptr;
    RankPage *m_ranks = nullptr;
    QTableView *m_history = nullptr;
    HistoryTableModel *m_model = nullptr;
    QPointer<ReviewWindow> m_review;
    Clear m_clear;

    std::unique_ptr<BackgroundJob<Read>> m_reading;
    // Another read was asked for while one was under way.
    bool m_readAgain = false;
    bool m_wholeAgain = false;
    bool m_everRead = false;
    qint64 m_gamesRead = 0;
    HistoryStats m_stats;
    QSet<QString> m_playerWords;
    HistoryStats::Collection m_collectionCount;
    // Counted against no dictionary yet: it was loading or in use, or the
    // count is under way.
    bool m_collectionPending = false;
    // The collection counted on a thread of its own: a whole dictionary's
    // walk is no work for the window's thread.
    std::unique_ptr<BackgroundJob<HistoryStats::Collection>> m_counting;
    bool m_countAgain = false;
    // A past game's words, read for its review.
    std::unique_ptr<BackgroundJob<QList<SaidWord>>> m_wordsReading;
    StoredGame m_reviewed;
    // The CSV written, with its error text.
    std::unique_ptr<BackgroundJob<QString>> m_exporting;
    QString m_exportPath;
};
