#pragma once

#include "StoredGame.h"

#include <QAbstractTableModel>
#include <QList>

// The history's rows for the statistics window, newest first: date, level,
// the computer's strength, the main word, both scores, the result and how
// the game ended; a daily game and a hinted one say so beside its word (a
// game's rank is its review's: the table keeps to a screen 640 pixels wide). A model rather than
// a widget of items, so that ten thousand games cost nothing to show; the
// rows are handed to the view a page at a time as it scrolls, so that a
// hundred thousand cost no more.
class HistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        Date,
        LevelColumn,
        StrengthColumn,
        MainWord,
        Player,
        Computer,
        Result,
        Ending,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Rows handed to the view at a time.
    static constexpr int PageRows = 200;

    void setGames(QList<StoredGame> newestFirst);
    // Games newer than every one shown, newest first.
    void prepend(const QList<StoredGame> &newestFirst);
    const StoredGame &game(int row) const { return m_games.at(m_games.size() - 1 - row); }
    qsizetype gameCount() const { return m_games.size(); }
    // The newest game, and the one of the highest id; null when none.
    const StoredGame *newest() const { return m_games.isEmpty() ? nullptr : &m_games.last(); }
    const StoredGame *highestId() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Oldest first, so that a game kept is appended, not moved in front of
    // a hundred thousand.
    QList<StoredGame> m_games;
    qsizetype m_highestId = -1; // its index in m_games
    // The newest m_shown games are the view's rows.
    qsizetype m_shown = 0;
};
