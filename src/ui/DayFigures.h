#pragma once

#include "HistoryStats.h"

#include <QWidget>

class NextWordLabel;
class QLabel;

// The statistics' figures of the word of the day (StatsTexts::daily) and the
// time to the next word beneath them.
class DayFigures : public QWidget
{
    Q_OBJECT
public:
    explicit DayFigures(QWidget *parent = nullptr);

    void showDaily(const HistoryStats::Daily &daily);
    NextWordLabel *nextWord() const { return m_nextWord; }

private:
    QLabel *m_figures;
    NextWordLabel *m_nextWord;
};
