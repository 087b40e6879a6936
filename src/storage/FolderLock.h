#pragma once

#include <QString>

// One writer at a time in a data folder. Two games started from one menu
// entry share the folder; every read-modify-write of its files (the board's
// rewrite, the appends) runs while holding this lock, so that neither writes
// over what the other has just written.
//
// The lock is flock(2) on the file .kronslov.lock in the folder, a file that
// is never renamed or removed: records.dat itself cannot carry the lock,
// since its rewrite replaces it by a new file, and a second game would lock
// the new one while the first still holds the old. flock rather than fcntl
// record locks, because an fcntl lock is dropped as soon as the process
// closes any descriptor of the file, and flock's is tied to the one
// descriptor held here. Either kind goes away with the process, so a game
// that is killed never leaves the folder locked. A folder where the lock
// file cannot be made (a read-only folder) is locked through the folder
// itself; any write there then fails with its own reason.
//
// Within one process the lock nests: a second FolderLock of the same folder
// on the thread that holds it shares it, so a step that locks can call
// another that locks too.
class FolderLock
{
public:
    // How long a game waits for the other one by default. Each holder keeps
    // the lock only for the few milliseconds of a rewrite.
    static constexpr int kDefaultTimeoutMs = 3000;

    // Waits up to `timeoutMs` for the lock of `folder`.
    explicit FolderLock(const QString &folder, int timeoutMs = kDefaultTimeoutMs);
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();

    bool acquired() const { return m_acquired; }
    // Why the lock is not held, in Russian, to follow "Не удалось записать
    // файл X: ". Empty when it is held.
    const QString &reason() const { return m_reason; }

    // The name of the lock file in every data folder.
    static QString fileName();

private:
    QString m_key;
    bool m_acquired = false;
    QString m_reason;
};
