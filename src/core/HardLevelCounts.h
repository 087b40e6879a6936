#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The hard level's counts, kept for the run: for each main word, the number
// of dictionary words that can be made from it. A word added to the
// dictionary raises the count of exactly the main words it fits, so the
// table always equals a recount.
class HardLevelCounts
{
public:
    bool isEmpty() const { return m_items.isEmpty(); }
    qsizetype size() const { return m_items.size(); }
    void clear()
    {
        m_items.clear();
        ++m_version;
    }
    // Changes whenever a count does.
    quint64 version() const { return m_version; }

    std::optional<qint64> count(const QString &mainWord) const;
    void set(const QString &mainWord, qint64 count);

    // The entries that have no count yet, each once, in their first order.
    QStringList missing(const QStringList &entries) const;

    // Takes the counts of `other` for the main words that have none here.
    void addAbsent(const HardLevelCounts &other);

    // `delta` copies of a word stored in the dictionary (taken out when
    // negative): every main word it fits counts that many more.
    void adjust(const QString &word, qint64 delta);

    // The choice among `entries`, all counted: the number (0-based) of the
    // first entry with the strictly greatest count; 0 when every count is 0.
    qsizetype choose(const QStringList &entries) const;

private:
    struct Item {
        QString upper;
        std::uint64_t mask = 0; // the letters present, for a quick reject
        qint64 count = 0;
    };
    static std::uint64_t maskOf(const QString &upper);
    QHash<QString, Item> m_items;
    quint64 m_version = 0;
};
