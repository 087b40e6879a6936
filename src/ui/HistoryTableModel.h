#pragma once

#include "StoredGame.h"

#include <QAbstractTableModel>
#include <QList>

// The history's rows for the statistics window, newest first: date, level,
// the computer's strength, the main word, both scores, the result and how
// the game ended; a daily game says so beside its word. A model rather than
// a widget of items, so that ten thousand games cost nothing to show.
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

    void setGames(QList<StoredGame> newestFirst);
    const StoredGame &game(int row) const { return m_games.at(row); }
    const QList<StoredGame> &games() const { return m_games; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<StoredGame> m_games;
};
