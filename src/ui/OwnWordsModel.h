#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <vector>

// One list of "Мои слова" for a view: the words as the file gives them, and
// of them only those that hold the searched text. No item is made per word,
// so that a file of a million words is shown as fast as one of ten.
class OwnWordsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setWords(const QStringList &words);
    // Case ignored; empty: every word.
    void setSearch(const QString &text);
    // Shown greyed, neither chosen nor removed while its removal runs.
    void setBeingRemoved(const QString &word);

    // The word of a row shown, and the row a word is shown at (-1: none).
    QString wordAt(int row) const;
    int rowOf(const QString &word) const;
    qsizetype wordCount() const { return m_words.size(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rebuildShown();

    QStringList m_words;
    QString m_search;
    std::vector<int> m_shown; // rows of m_words that hold the search; all without one
    QString m_beingRemoved;
};
