#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// `usedWords`: every word said in the running game by either side, in the order
// said. The set beside the list answers "said before?" without a walk.
class UsedWordList
{
public:
    void append(const QString &word)
    {
        m_words.append(word);
        m_set.insert(word);
    }
    void reserve(qsizetype size)
    {
        m_words.reserve(size);
        m_set.reserve(size);
    }
    void clear()
    {
        m_words.clear();
        m_set.clear();
    }
    bool contains(const QString &word) const { return m_set.contains(word); }
    qsizetype count() const { return m_words.size(); }
    // 1-based, as the slots of the table.
    const QString &at(qsizetype slot) const { return m_words.at(slot - 1); }
    const QStringList &words() const { return m_words; }

private:
    QStringList m_words;
    QSet<QString> m_set;
};
