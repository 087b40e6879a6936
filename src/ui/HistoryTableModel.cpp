/*
 * Presents stored games as a flat table with the newest on row 0, although the list behind it is
 * kept oldest first. setGames replaces the whole list, prepend puts newer games on top, and
 * fetchMore uncovers older ones a page at a time. Each of the three changes m_shown between the
 * matching begin and end calls, so the view's row count and rowCount agree. Cells are worked out
 * on demand in data.
 */
#include "HistoryTableModel.h"

#include "HistoryTexts.h"

#include <algorithm>

void HistoryTableModel::setGames(QList<StoredGame> newestFirst)
{
    beginResetModel();
    m_games = std::move(newestFirst);
    std::reverse(m_games.begin(), m_games.end());
    // An index into the old list means nothing in the new one. The scan compares with a strict
    // "greater", so of equal ids the oldest game is kept.
    m_highestId = -1;
    for (qsizetype i = 0; i < m_games.size(); ++i)
        if (m_highestId < 0 || m_games.at(i).id > m_games.at(m_highestId).id)
            m_highestId = i;
    m_shown = std::min<qsizetype>(m_games.size(), PageRows);
    endResetModel();
}

void HistoryTableModel::prepend(const QList<StoredGame> &newestFirst)
{
    // With no games the range below would run from row 0 to row -1, which beginInsertRows does not
    // accept.
    if (newestFirst.isEmpty())
        return;
    beginInsertRows({}, 0, int(newestFirst.size()) - 1);
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it) {
        m_games.append(*it);
        if (m_highestId < 0 || it->id > m_games.at(m_highestId).id)
            m_highestId = m_games.size() - 1;
    }
    // Growing by the number added keeps the bottom row on the same game. With 500 games and 200
    // shown, row 199 is index 300; after 3 more, row 202 is index 503 - 1 - 202 = 300 again.
    m_shown += newestFirst.size();
    endInsertRows();
}

const StoredGame *HistoryTableModel::highestId() const
{
    // The pointer leads into m_games and holds only until the list next changes.
    return m_highestId < 0 ? nullptr : &m_games.at(m_highestId);
}

int HistoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown);
}

bool HistoryTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shown < m_games.size();
}

void HistoryTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // With 450 games and 200 shown, the first call adds rows 200 to 399 and the second the last
    // 50, rows 400 to 449.
    const qsizetype more = std::min<qsizetype>(m_games.size() - m_shown, PageRows);
    beginInsertRows({}, int(m_shown), int(m_shown + more) - 1);
    m_shown += more;
    endInsertRows();
}

int HistoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const GameResult &g = game(index.row()).game;
    if (role == Qt::TextAlignmentRole && (index.column() == Player || index.column() == Computer))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Date:
        return g.endedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    case LevelColumn:
        return HistoryTexts::level(g.level);
    case StrengthColumn:
        return HistoryTexts::strength(g.strength);
    case MainWord: {
        // What sets the game apart beside its word, in one bracket: the
        // table keeps to the width of a screen 640 pixels wide.
        QStringList marks;
        if (g.isDaily())
            marks << (g.dailyArchive ? QStringLiteral("слово дня из архива")
                                     : QStringLiteral("слово дня"));
        if (g.isDaily() && !g.dailyArchive && g.dailyReplay)
            marks << QStringLiteral("повтор");
        if (g.hinted())
            marks << QStringLiteral("подсказок: %1").arg(g.hints);
        // A replayed daily game with two hints reads "word (слово дня, повтор, подсказок: 2)"; one
        // without marks gets no bracket.
        return marks.isEmpty()
                   ? g.mainWord
                   : g.mainWord + QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + u')';
    }
    case Player:
        return g.playerScore;
    case Computer:
        return g.computerScore;
    case Result:
        return HistoryTexts::result(g);
    case Ending:
        return HistoryTexts::ending(g.ending);
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Date:
        return QStringLiteral("Дата");
    case LevelColumn:
        return QStringLiteral("Уровень");
    case StrengthColumn:
        // The same caption stands over the computer's score, so a column is told by its number,
        // not by its header.
        return QStringLiteral("Компьютер");
    case MainWord:
        return QStringLiteral("Главное слово");
    case Player:
        return QStringLiteral("Вы");
    case Computer:
        return QStringLiteral("Компьютер");
    case Result:
        return QStringLiteral("Итог");
    case Ending:
        return QStringLiteral("Как закончилась");
    default:
        return {};
    }
}
