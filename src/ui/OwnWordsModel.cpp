/*
 * Serves a list of words to a view, whole or narrowed by a search, without copying the matches.
 * Without a search a row is an index into m_words; with one it goes through m_shown first.
 * wordAt() and rowCount() hide that difference from the other methods.
 */
#include "OwnWordsModel.h"

void OwnWordsModel::setWords(const QStringList &words)
{
    beginResetModel();
    m_words = words;
    rebuildShown();
    endResetModel();
}

void OwnWordsModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    beginResetModel();
    m_search = text;
    rebuildShown();
    endResetModel();
}

void OwnWordsModel::setBeingRemoved(const QString &word)
{
    const QString before = m_beingRemoved;
    m_beingRemoved = word;
    // The old word's row and the new one's both need repainting. An empty or unlisted word has row
    // -1 and is passed over.
    for (const QString &changed : {before, word}) {
        const int row = rowOf(changed);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row));
    }
}

void OwnWordsModel::rebuildShown()
{
    m_shown.clear();
    if (m_search.isEmpty())
        return;
    for (int i = 0; i < m_words.size(); ++i) {
        // Indices are added in order, so matches keep the list's order. For "кот" in КОТ, ДОМ,
        // КОТЫ, m_shown is 0, 2 and row 1 is КОТЫ.
        if (m_words[i].contains(m_search, Qt::CaseInsensitive))
            m_shown.push_back(i);
    }
}

QString OwnWordsModel::wordAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_search.isEmpty() ? m_words[row] : m_words[m_shown[static_cast<std::size_t>(row)]];
}

int OwnWordsModel::rowOf(const QString &word) const
{
    if (word.isEmpty())
        return -1;
    // Compares exactly, case included, and finds the first of equal words.
    for (int row = 0; row < rowCount(); ++row) {
        if (wordAt(row) == word)
            return row;
    }
    return -1;
}

int OwnWordsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_search.isEmpty() ? static_cast<int>(m_words.size()) : static_cast<int>(m_shown.size());
}

QVariant OwnWordsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString word = wordAt(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return word;
    if (role == Qt::ToolTipRole && !m_beingRemoved.isEmpty() && word == m_beingRemoved)
        return QStringLiteral("Слово удаляется...");
    return {};
}

Qt::ItemFlags OwnWordsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without flags the row is greyed and can't be selected.
    if (!m_beingRemoved.isEmpty() && wordAt(index.row()) == m_beingRemoved)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
