/*
 * Sets the daily figures, worded by StatsTexts, above the label for the next word.
 */
#include "DayFigures.h"

#include "NextWordLabel.h"
#include "PlainLabel.h"
#include "StatsTexts.h"

#include <QLabel>
#include <QVBoxLayout>

DayFigures::DayFigures(QWidget *parent)
    : QWidget(parent)
    , m_figures(plainLabel(this, "Daily"))
    , m_nextWord(new NextWordLabel(this))
{
    setObjectName(QStringLiteral("DayFigures"));
    m_nextWord->setObjectName(QStringLiteral("StatsNextWord"));
    auto *layout = new QVBoxLayout(this);
    // Without margins of its own, the pair lines up with whatever stands around it in the parent's
    // layout.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_figures);
    layout->addWidget(m_nextWord);
}

void DayFigures::showDaily(const HistoryStats::Daily &daily)
{
    m_figures->setText(StatsTexts::daily(daily));
}
