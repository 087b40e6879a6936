#pragma once

#include "GameFiles.h"
#include "OwnWords.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

template <typename T>
class BackgroundJob;

// The player's own words, kept in the game's files: the lists, the words
// added during play, and a word taken out on a thread of its own, since a
// file is read and written whole. One removal at a time, so that two
// rewrites of one file never race.
class OwnWordsService
{
public:
    using List = GameFiles::List;
    // A word taken out of a list, and what came of it.
    struct Removal {
        List file = List::Words;
        QString word;
        OwnWords::RemoveResult result;
        // The list's own words as they stand after it, when it went well.
        OwnWords::ListResult remaining;
    };
    struct RemovalStart {
        bool started = false;
        QString refusal; // why it did not start, for the player
    };

    explicit OwnWordsService(GameFiles &files);
    ~OwnWordsService();
    OwnWordsService(const OwnWordsService &) = delete;
    OwnWordsService &operator=(const OwnWordsService &) = delete;

    // Changes whenever the file does: the list shown is no longer the file's.
    QString stamp(List list) const { return m_files.stamp(list); }
    // The entries of `list` that its delivered copy doesn't hold.
    OwnWords::ListResult list(List list) const { return m_files.ownWords(list); }
    // A word said and confirmed, in the dictionary's encoding; a new easy main word.
    DataFile::WriteResult addWord(const QString &word, DataFile::Encoding &encoding)
    {
        return m_files.appendWord(word, encoding);
    }
    DataFile::WriteResult addMainWord(const QString &word) { return m_files.appendMainWord(word); }

    // Takes `word` out of `list` in the background; `done` is called on the
    // removal's thread when it can be taken. Refused at once, with the
    // reason, in a read-only run and while another removal runs.
    RemovalStart beginRemoval(List list, const QString &word, std::function<void()> done);
    bool isRemoving() const { return m_job != nullptr; }
    // The word being taken out of `list`, until it is handed over; empty when none.
    QString wordBeingRemoved(List list) const;
    // The removal that has ended, handed over once. `settle` runs first,
    // while it still counts as running, so that whoever is told of the
    // settling waits for the removal's own news.
    std::optional<Removal> takeFinished(const std::function<void(const Removal &)> &settle);

private:
    GameFiles &m_files;
    std::unique_ptr<BackgroundJob<Removal>> m_job;
    List m_list = List::Words;
    QString m_word;
};
