#pragma once

#include "StoredGame.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlQuery;

// history.sqlite in the play folder: one row for every game that ended, its
// words in order, in an SQLite database shared safely by two running games
// (write-ahead log, a busy timeout, one transaction a game).
//
// Nothing is opened before it is first needed: the SQL plugin and the file
// cost start-up nothing. A file that is damaged, another program's or of a
// newer schema is never written to: it is moved aside under a dated name and
// a new one is started. Where the history cannot be kept (a read-only folder,
// a full disk) the game plays on; each of these is told once through `tell`.
class HistoryStore
{
public:
    // The schema written by this program; PRAGMA user_version holds it.
    static constexpr int SchemaVersion = 2;
    // PRAGMA application_id of our files ("KRNS"), which tells them from
    // other programs' databases.
    static constexpr int ApplicationId = 0x4B524E53;
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    // What the player is told of: a file moved aside, or no history kept.
    enum class Notice { MovedAside, NotKept };
    using Tell = std::function<void(Notice notice, const QString &text)>;

    // How far a file is trusted when it is opened: Checked reads every page
    // of it first (PRAGMA quick_check), which a large history takes tens of
    // milliseconds for, and is for the writer on its own thread; Trusted
    // looks at its header, owner and version only, for the window's reads;
    // ReadOnly reads a file that is there as Trusted does and never makes,
    // changes or moves one, for a run that writes nothing, and tells nothing.
    enum class Check { Checked, Trusted, ReadOnly };

    explicit HistoryStore(const QString &folder, Tell tell = {}, Check check = Check::Checked);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString path() const { return m_path; }
    void setTell(Tell tell) { m_tell = std::move(tell); }

    // Keeps one game; false when it could not be kept (told once).
    bool record(const GameResult &result);

    // Every game, newest first, without its words.
    QList<StoredGame> games() const;
    // The words of one game in the order said.
    QList<SaidWord> words(qint64 id) const;
    // The words of every game, by game id, each in the order said.
    QHash<qint64, QList<SaidWord>> allWords() const;
    // Every word the player has said in any game, each once.
    QStringList playerWords() const;
    // A daily game of `date` is kept that was neither cut short nor a replay.
    bool dailyCounted(const QDate &date) const;
    // Forgets every game; the honour board is another file and stays.
    bool clear();

    // Opens the file if it is not open yet; false where no history is kept.
    bool isAvailable() const;
    // Lets the file go; the next use opens it again, as it then is (another
    // store of the game may have moved it aside meanwhile).
    void close();

private:
    enum class State { Closed, Open, Unavailable };

    bool ensureOpen() const;
    bool openFile() const;
    // What the file holds: ours, nothing yet, not ours, or nothing we can
    // tell while it cannot be read.
    enum class Found { Ours, Empty, Foreign, Newer, Damaged, Unusable };
    Found inspect() const;
    bool prepareSchema() const;
    bool readsAsItIs() const;
    static bool writeAheadLog(QSqlQuery &q);
    bool moveAside() const;
    void closeConnection() const;
    void unavailable(const QString &why) const;
    void tell(Notice notice, const QString &text) const;

    QString m_folder;
    QString m_path;
    QString m_connection;
    Tell m_tell;
    Check m_check;
    // Opened on first use from the const readers too.
    mutable State m_state = State::Closed;
    mutable bool m_toldUnavailable = false;
};
