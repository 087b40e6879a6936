#pragma once

#include "FileRewrite.h"

#include <QString>

#include <memory>

// The record step at a game's end, in two halves around the name box: begin()
// reads the board and prepares the rewrite, enterName() writes the record.
// Neither waits for the player, and the folder's lock is held only inside
// each, never while the box is open; what the player is to be told comes back
// as a value, for the window to show once the lock is released.
class RecordStep
{
public:
    struct Outcome {
        enum class Kind {
            NoRecord,  // the result does not reach the board: nothing to ask or tell
            NeedsName, // ask for the name (`text`, `title`), then call enterName()
            Entered,   // the record is on the board: show it
            Failed,    // nothing written; `text` says why
        };
        Kind kind = Kind::NoRecord;
        QString text;
        QString title;
    };

    // `folder` holds records.dat; a `readOnly` step tells why it writes nothing.
    explicit RecordStep(QString folder, const FileRewrite::Ops &ops = FileRewrite::Ops{},
                        bool readOnly = false);
    ~RecordStep();
    RecordStep(const RecordStep &) = delete;
    RecordStep &operator=(const RecordStep &) = delete;

    // A game of `level` won by `margin` with `word` as its main word. A step
    // still waiting for its name is given up.
    Outcome begin(int level, int margin, const QString &word);
    // The name typed (empty when the box was cancelled). The board is read
    // again, since another game may have written it while the box was open.
    Outcome enterName(const QString &name);
    bool waitingForName() const { return m_rewrite != nullptr; }

private:
    QString m_folder;
    FileRewrite::Ops m_ops;
    bool m_readOnly = false;
    std::unique_ptr<FileRewrite> m_rewrite;
    int m_level = 0;
    int m_margin = 0;
    QString m_word;
};
