#pragma once

#include "GameSnapshot.h"
#include "StoredGame.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

// history.sqlite in the play folder: one row for every game that ended, its
// words in order, in an SQLite database shared safely by two running games
// (write-ahead log, a busy timeout, one transaction a game).
//
// Nothing is opened before it is first needed: the SQL plugin and the file
// cost start-up nothing. The writer never writes to a file that is damaged,
// another program's, of a newer schema or missing a table or column its
// version has: it moves it aside under a dated name and starts a new one.
// Where the history cannot be kept (a read-only folder, a full disk) the game
// plays on; each of these is told once through `tell`, naming the file and
// the reason, and every later game tries again.
class HistoryStore
{
public:
    // The schema written by this program; PRAGMA user_version holds it.
    static constexpr int SchemaVersion = 5;
    // PRAGMA application_id of our files ("KRNS"), which tells them from
    // other programs' databases.
    static constexpr int ApplicationId = 0x4B524E53;
    static QString fileName() { return QStringLiteral("history.sqlite"); }

    // What the player is told of: a file moved aside, no history kept, a
    // game kept later (another game holds the file), a history that cannot
    // be read, or a game of the day kept as a replay because the day had
    // been counted meanwhile (told once).
    enum class Notice { MovedAside, NotKept, Delayed, NotRead, Replay };
    using Tell = std::function<void(Notice notice, const QString &text)>;

    // How a file is opened. Checked is the writer's, on its own thread: it
    // reads every page first (PRAGMA quick_check), which a large history
    // takes tens of milliseconds for, makes and brings the file up to date
    // and moves a bad one aside. Trusted is the window's: it only reads,
    // through a read-only connection that takes no write lock and needs no
    // write access (another game writing meanwhile is not waited for), looks
    // at the header, owner, version and tables, never makes, changes or
    // moves a file, and tells what it cannot read. ReadOnly reads as Trusted
    // does and tells nothing, for a run that writes nothing.
    enum class Check { Checked, Trusted, ReadOnly };

    explicit HistoryStore(const QString &folder, Tell tell = {}, Check check = Check::Checked);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    Check check() const { return m_check; }
    // The check of a store another thread makes to read what this one
    // keeps: the file is checked once, by the first store; a run that
    // writes nothing reads as it is.
    Check readerCheck() const
    {
        return m_check == Check::ReadOnly ? Check::ReadOnly : Check::Trusted;
    }
    const Tell &teller() const { return m_tell; }

    // Keeps one game; false when it could not be kept (told once). A game
    // of the day played out counts for its date unless one counts already,
    // whichever game of the date started first; otherwise it is kept as a
    // replay.
    bool record(const GameResult &result);

    // Every game, newest first, without its words.
    QList<StoredGame> games() const;
    // The games of an id above `id`, newest first, as games() orders them.
    QList<StoredGame> gamesAfter(qint64 id) const;
    // The games of the word of the day, the archive's too, as games()
    // orders them: what the archive's dates show.
    QList<StoredGame> dailyGames() const;
    // How many games are kept; -1 where that cannot be read.
    qint64 gameCount() const;
    // The words of one game in the order said.
    QList<SaidWord> words(qint64 id) const;
    // The words of every game, by game id, each in the order said.
    QHash<qint64, QList<SaidWord>> allWords() const;
    // Every word the player has said in any game, each once.
    QStringList playerWords() const;
    // A daily game of `date` is kept that was neither cut short, a replay
    // nor the archive's.
    bool dailyCounted(const QDate &date) const;
    // Forgets every game (the writer's alone); the honour board is another
    // file and stays.
    bool clear();

    // The game under way, kept after every move (one at most): the run that
    // keeps it owns it, and a later run takes it over once that run has
    // ended, however it ended.
    struct KeptGame {
        enum class Found {
            None,    // nothing kept, or the game of a run still going
            Kept,    // `game`, kept at `keptAt`
            Refused, // damaged or of a newer game: taken out, never offered
        };
        Found found = Found::None;
        GameSnapshot game;
        QDateTime keptAt;
        QString owner;
    };
    // The run the writer keeps games for (RunIdentity::current() in the
    // game). Its running game is replaced by each keep, and taken out in the
    // transaction that records the game's end.
    void setOwner(const QString &owner) { m_owner = owner; }
    // `game` as the running game, in place of whatever was kept (the
    // writer's alone); false when it could not be kept.
    bool keepRunning(const GameSnapshot &game, const QDateTime &keptAt);
    // The game kept, made this run's, unless its owner is another run that
    // `running` says still goes; a damaged or newer one is taken out and
    // Refused. The writer's alone, in one transaction.
    KeptGame claimKept(const std::function<bool(const QString &)> &running);
    // What is kept, as it is, whoever owns it (tests read it so).
    KeptGame kept() const;

    // Opens the file if it is not open yet; false where no history is kept.
    bool isAvailable() const;
    // The last read failed (the file is there but could not be read), as
    // against no history kept yet.
    bool readFailed() const { return m_readFailed; }
    // Lets the file go; the next use opens it again, as it then is (another
    // store of the game may have moved it aside meanwhile).
    void close();

private:
    enum class State { Closed, Open };

    bool ensureOpen() const;
    QList<StoredGame> gamesWhere(const QString &where, qint64 id) const;
    bool openFile() const;
    bool openReader() const;
    bool connect(const QString &name, const QString &options) const;
    bool writes() const { return m_check == Check::Checked; }
    // What the file holds: ours, nothing yet, not ours, or nothing we can
    // tell while it cannot be read.
    enum class Found { Ours, Empty, Foreign, Newer, Damaged, Unusable };
    Found inspect() const;
    bool prepareSchema() const;
    static bool writeAheadLog(QSqlQuery &q);
    bool moveAside() const;
    void closeConnection() const;
    void unavailable(const QString &why) const;
    void unavailable(const QSqlError &error) const;
    // A statement that failed half-way leaves its transaction open: it is
    // ended here, on a query of its own, or every later game of the run, and
    // every other game's, would wait for it; then `why` is told.
    void abandon(const QSqlError &why) const;
    void unreadable(const QString &why) const;
    void tell(Notice notice, const QString &text) const;

    QString m_folder;
    QString m_path;
    // The file opened: m_path, or where a link of the player's in the folder
    // leads.
    mutable QString m_openPath;
    QString m_connection;
    Tell m_tell;
    Check m_check;
    // Opened on first use from the const readers too.
    mutable State m_state = State::Closed;
    // The open file's schema version.
    mutable int m_version = 0;
    // Why the last look at the file could not read it.
    mutable std::unique_ptr<QSqlError> m_inspectError;
    mutable bool m_toldUnavailable = false;
    mutable bool m_readFailed = false;
    mutable bool m_toldDelayed = false;
    bool m_toldReplay = false;
    QString m_owner;
};
