/*
 * Shows game ranks in two read-only tables: tallies by level and strength, and the ladder with the
 * number of games on each step. The constructor makes the tables empty; showStats() turns the
 * statistics into rows of text and fill() puts them in, so it can be called again with new
 * figures.
 */
#include "RankPage.h"

#include "GameRank.h"
#include "HistoryStats.h"
#include "HistoryTexts.h"
#include "PlainLabel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *makeTable(QWidget *parent, const char *name, const QStringList &headers,
                        const QString &accessibleName)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab goes on to the next control, as everywhere; the arrows walk the cells.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->setAccessibleName(accessibleName);
    table->setAccessibleDescription(
        QStringLiteral("Стрелки переходят по ячейкам, Tab — к следующему элементу"));
    // The height comes from the table's font plus 6 pixels, and holds for rows added later, as the
    // table has none yet.
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 6);
    // Lets the size the table asks for follow its contents.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return table;
}

// Columns from `firstNumber` on hold figures and are aligned right: 2 for the tallies, after level
// and strength, and 1 for the ladder, after the rank's name.
void fill(QTableWidget *table, const QList<QStringList> &rows, int firstNumber)
{
    // Drops surplus rows of an earlier filling; in those that stay, setItem() replaces the old
    // items.
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            if (c >= firstNumber)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    // Done last, since the widths depend on the texts just set.
    table->resizeColumnsToContents();
}

QString rankName(const std::optional<int> &rank)
{
    // A rank is an index into the ladder. Without one a dash is shown; value() gives a default
    // step for an index out of range.
    return rank ? GameRank::ladder().value(*rank).name : QStringLiteral("—");
}

QStringList tallyRow(const HistoryStats::Tally &t, const QString &level, const QString &strength)
{
    // The order must match the headers given for RankTallies.
    return {level,
            strength,
            QString::number(t.rankedGames()),
            rankName(t.bestRank()),
            rankName(t.typicalRank()),
            QString::number(t.hinted)};
}

} // namespace

RankPage::RankPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RankPage"));
    m_caption = plainLabel(this, "RankCaption");
    m_caption->setText(QStringLiteral(
        "Ранг игры — доля возможных очков (все слова из букв главного слова), которую набрали "
        "вы. Ранги считаются по играм, сыгранным до конца без подсказок; игры с подсказками "
        "посчитаны отдельно, прерванные — нигде."));
    m_tallies = makeTable(this, "RankTallies",
                          {QStringLiteral("Уровень"), QStringLiteral("Компьютер"),
                           QStringLiteral("Игр\nс рангом"), QStringLiteral("Лучший\nранг"),
                           QStringLiteral("Обычный\nранг"), QStringLiteral("С подсказками")},
                          QStringLiteral("Ранги по уровням и силе компьютера"));
    m_ladder =
        makeTable(this, "RankLadder",
                  {QStringLiteral("Ранг"), QStringLiteral("Доля очков от"), QStringLiteral("Игр")},
                  QStringLiteral("Лестница рангов и число игр на каждом"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_tallies);
    layout->addWidget(m_ladder);
    // Takes up the spare height, keeping the tables at the top.
    layout->addStretch(1);
}

void RankPage::showStats(const HistoryStats &stats)
{
    QList<QStringList> rows;
    for (const HistoryStats::Tally &t : stats.tallies)
        rows << tallyRow(t, HistoryTexts::level(t.level), HistoryTexts::strength(t.strength));
    // The total comes last; its strength is blank because it covers both.
    rows << tallyRow(stats.total, QStringLiteral("Все уровни"), QString());
    fill(m_tallies, rows, 2);

    // Named outright, so that the decimal comma doesn't depend on the system's settings.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QList<QStringList> steps;
    const QList<GameRank::Step> &ladder = GameRank::ladder();
    // The index is both the ladder step and the key to its count. Shares are in thousandths, with
    // a decimal only where needed: 125 gives "12,5 %" and 200 gives "20 %". The space doesn't
    // break, which keeps the sign with its number.
    for (qsizetype i = 0; i < ladder.size(); ++i)
        steps << QStringList{
            ladder[i].name,
            russian.toString(ladder[i].permille / 10.0, 'f', ladder[i].permille % 10 ? 1 : 0) +
                QChar(0x00A0) + u'%',
            QString::number(stats.total.ranks.value(i))};
    fill(m_ladder, steps, 1);
}
