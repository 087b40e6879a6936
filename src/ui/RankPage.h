#pragma once

#include <QWidget>

struct HistoryStats;
class QLabel;
class QTableWidget;

// The statistics' page of ranks: for each level and strength the games with
// a rank, the best and the typical (median) one and the games with hints;
// then every step of the ladder with the share it asks for and how many
// games reached it. Rank figures count the games played out without a hint.
class RankPage : public QWidget
{
    Q_OBJECT
public:
    explicit RankPage(QWidget *parent);

    void showStats(const HistoryStats &stats);

private:
    QLabel *m_caption = nullptr;
    QTableWidget *m_tallies = nullptr;
    QTableWidget *m_ladder = nullptr;
};
