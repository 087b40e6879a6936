#include "HistoryStore.h"

#include "DataFile.h"
#include "HistoryCodes.h"
#include "HistoryReason.h"
#include "HistorySchema.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QVariant>

namespace {

QAtomicInt connectionCount;

// The first bytes of every SQLite 3 database; a file of fewer bytes than
// its smallest page is cut short.
constexpr char kHeader[] = "SQLite format 3";
constexpr qint64 kSmallestPage = 512;
constexpr int kBusyTimeoutMs = 5000;

// The window's reads wait this long at most: a reader of the write-ahead
// log waits for no writer, only for another's recovery of the log.
constexpr int kReaderBusyMs = 100;

QString uriOf(const QString &path, const char *query)
{
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(QLatin1String(query));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

HistoryStore::HistoryStore(const QString &folder, Tell tell, Check check)
    : m_folder(folder)
    , m_path(QDir(folder).filePath(fileName()))
    , m_connection(QStringLiteral("kronslov-history-%1").arg(connectionCount.fetchAndAddRelaxed(1)))
    , m_tell(std::move(tell))
    , m_check(check)
{}

HistoryStore::~HistoryStore()
{
    closeConnection();
}

bool HistoryStore::isAvailable() const
{
    return ensureOpen();
}

void HistoryStore::close()
{
    closeConnection();
    m_state = State::Closed;
}

bool HistoryStore::ensureOpen() const
{
    if (m_state == State::Closed) {
        m_readFailed = false;
        // One store of the game opens, and may move a file aside, at a time.
        static QMutex opening;
        const QMutexLocker locker(&opening);
        // A file that could not be opened is tried again at the next use:
        // another game's lock, a full disk or a folder made writable pass.
        const bool open = writes() ? openFile() : openReader();
        m_state = open ? State::Open : State::Closed;
        if (!open)
            closeConnection();
    }
    return m_state == State::Open;
}

bool HistoryStore::connect(const QString &name, const QString &options) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (!db.isValid()) {
        const QString why = QStringLiteral("нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite)");
        writes() ? unavailable(why) : unreadable(why);
        return false;
    }
    db.setDatabaseName(name);
    db.setConnectOptions(options);
    if (!db.open()) {
        writes() ? unavailable(db.lastError())
                 : unreadable(HistoryReason::of(db.lastError(), m_path));
        return false;
    }
    return true;
}

bool HistoryStore::openFile() const
{
    // Two tries: the file as found, and a new one where that was moved aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Found found = Found::Ours;
        const QFileInfo info(m_path);
        m_openPath = m_path;
        // A link is followed as the data files' are: only to a file of the
        // player's in the folder itself; a dangling one would make the file
        // wherever it leads.
        if (info.isSymLink()) {
            const DataFile::LinkTarget link = DataFile::followOwnLink(m_path);
            if (!link.ok) {
                unavailable(link.why);
                return false;
            }
            m_openPath = link.path;
        }
        const QFileInfo target(m_openPath);
        if (target.isDir()) {
            unavailable(QStringLiteral("на месте файла стоит папка"));
            return false;
        }
        if (target.exists() && target.size() > 0) {
            QFile file(m_openPath);
            if (!file.open(QIODevice::ReadOnly)) {
                unavailable(QStringLiteral("файл не читается (%1)").arg(file.errorString()));
                return false;
            }
            const QByteArray head = file.read(sizeof kHeader);
            if (target.size() < kSmallestPage || head != QByteArray(kHeader, sizeof kHeader))
                found = Found::Damaged;
        }
        if (found == Found::Ours) {
            // A second game writing at the same moment is waited for.
            if (!connect(m_openPath, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs)))
                return false;
            found = inspect();
        }
        switch (found) {
        case Found::Ours:
        case Found::Empty:
            return prepareSchema();
        case Found::Unusable:
            return false;
        case Found::Foreign:
        case Found::Newer:
        case Found::Damaged:
            closeConnection();
            if (attempt == 1 || !moveAside())
                return false;
            break;
        }
    }
    return false;
}

bool HistoryStore::openReader() const
{
    QString path = m_path;
    if (QFileInfo(m_path).isSymLink()) {
        const DataFile::LinkTarget link = DataFile::followOwnLink(m_path);
        if (!link.ok) {
            unreadable(link.why);
            return false;
        }
        path = link.path;
    }
    const QFileInfo info(path);
    // No file yet: no game kept yet, nothing to tell.
    if (!info.exists() || (info.isFile() && info.size() == 0))
        return false;
    if (info.isDir()) {
        unreadable(QStringLiteral("на месте файла стоит папка"));
        return false;
    }
    // Read-only, so that neither a read-only folder nor another user's log
    // stops the reading; where even that cannot open the log (a folder that
    // takes no shared-memory index), the file alone is read as it is.
    const QString options =
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kReaderBusyMs);
    for (const char *query : {"mode=ro", "immutable=1"}) {
        closeConnection();
        if (!connect(uriOf(path, query), options))
            return false;
        switch (inspect()) {
        case Found::Ours:
            return m_version > 0;
        case Found::Empty:
            return false; // being made by the writer
        case Found::Foreign:
        case Found::Newer:
        case Found::Damaged:
            unreadable(QStringLiteral("файл повреждён, записан другой программой или более новой "
                                      "версией игры"));
            return false;
        case Found::Unusable:
            break;
        }
    }
    // Busy is not told (another game's recovery of the log passes), but it
    // is not an empty history either.
    m_readFailed = true;
    if (m_inspectError && !HistoryReason::isBusy(*m_inspectError))
        unreadable(HistoryReason::of(*m_inspectError, m_path));
    return false;
}

HistoryStore::Found HistoryStore::inspect() const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    const auto value = [&q](const QString &sql, QVariant &out) {
        if (!q.exec(sql) || !q.next())
            return false;
        out = q.value(0);
        return true;
    };
    QVariant applicationId, version, tables, check;
    // One snapshot for all of them: another game may be making the file
    // meanwhile, and its tables without its marks would look foreign.
    bool read = q.exec(QStringLiteral("BEGIN")) &&
                value(QStringLiteral("SELECT count(*) FROM sqlite_master"), tables) &&
                value(QStringLiteral("PRAGMA application_id"), applicationId) &&
                value(QStringLiteral("PRAGMA user_version"), version) &&
                (m_check != Check::Checked || value(QStringLiteral("PRAGMA quick_check"), check));
    m_inspectError = std::make_unique<QSqlError>(q.lastError());
    const bool ours = read && applicationId.toInt() == ApplicationId &&
                      version.toInt() <= SchemaVersion && version.toInt() > 0;
    const bool whole = ours && HistorySchema::matches(QSqlDatabase::database(m_connection, false),
                                                      version.toInt());
    QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("COMMIT"));
    if (!read) {
        if (HistoryReason::isDamage(*m_inspectError))
            return Found::Damaged;
        // Busy past the timeout or unreadable: not the file's fault. The
        // reader tells once it has tried every way.
        if (writes())
            unavailable(*m_inspectError);
        return Found::Unusable;
    }
    if (m_check == Check::Checked && check.toString() != QLatin1String("ok"))
        return Found::Damaged;
    if (applicationId.toInt() == ApplicationId) {
        if (version.toInt() > SchemaVersion)
            return Found::Newer;
        // A marked file of no version, or one whose tables are not its
        // version's, was never written whole by the game.
        if (version.toInt() == 0 && tables.toInt() == 0)
            return Found::Empty;
        if (!whole)
            return Found::Damaged;
        m_version = version.toInt();
        return Found::Ours;
    }
    if (applicationId.toInt() == 0 && version.toInt() == 0 && tables.toInt() == 0)
        return Found::Empty;
    return Found::Foreign;
}

bool HistoryStore::writeAheadLog(QSqlQuery &q)
{
    // Switching a file to the log takes it whole, and SQLite's busy timeout
    // does not wait for that: a second game making the file at the same
    // moment is waited for here, as long as the timeout would.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next())
            return q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        if (!HistoryReason::isBusy(q.lastError()) || clock.hasExpired(kBusyTimeoutMs))
            return false;
        QThread::msleep(5);
    }
}

bool HistoryStore::prepareSchema() const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // The write-ahead log lets a reader and a writer work at once; a commit
    // is whole after a kill, and NORMAL skips the sync that only a power
    // cut would need.
    if (!writeAheadLog(q) || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
        !q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) {
        unavailable(q.lastError());
        return false;
    }
    // Read again under the write lock: another game may have just made it.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        unavailable(q.lastError());
        return false;
    }
    int version = 0;
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
        version = q.value(0).toInt();
    QString error;
    if (version < SchemaVersion && !HistorySchema::upgrade(db, version, &error)) {
        const QSqlError why = QSqlQuery(db).lastError();
        abandon(QSqlError(error, {}, QSqlError::StatementError, why.nativeErrorCode()));
        return false;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        abandon(q.lastError());
        return false;
    }
    m_version = SchemaVersion;
    return true;
}

bool HistoryStore::moveAside() const
{
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = QStringLiteral("history-%1%2.sqlite")
                    .arg(stamp, n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (!QFileInfo::exists(QDir(m_folder).filePath(aside)))
            break;
    }
    const QString asidePath = QDir(m_folder).filePath(aside);
    if (!QFile::rename(m_path, asidePath)) {
        unavailable(QStringLiteral("файл повреждён, а отложить его не удалось"));
        return false;
    }
    // Its log goes with it; the shared-memory index is rebuilt from the log.
    QFile::rename(m_openPath + QStringLiteral("-wal"), asidePath + QStringLiteral("-wal"));
    QFile::remove(m_openPath + QStringLiteral("-shm"));
    tell(Notice::MovedAside,
         QStringLiteral("Файл статистики %1 повреждён, записан другой программой или более "
                        "новой версией игры. Он сохранён под именем %2, а статистика "
                        "начата заново.")
             .arg(fileName(), aside));
    return true;
}

void HistoryStore::closeConnection() const
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void HistoryStore::unavailable(const QSqlError &error) const
{
    if (!HistoryReason::isBusy(error)) {
        unavailable(HistoryReason::of(error, m_path));
        return;
    }
    HistoryReason::of(error, m_path); // logged
    if (m_toldDelayed)
        return;
    m_toldDelayed = true;
    tell(Notice::Delayed,
         QStringLiteral("Файл статистики %1 занят другой запущенной игрой. Эта игра будет "
                        "записана в статистику вместе со следующей.")
             .arg(m_path));
}

void HistoryStore::unavailable(const QString &why) const
{
    if (m_toldUnavailable)
        return;
    m_toldUnavailable = true;
    tell(Notice::NotKept,
         QStringLiteral("Статистика игр не сохраняется: %1 (файл %2). Игра продолжается как "
                        "обычно.")
             .arg(why.trimmed(), m_path));
}

void HistoryStore::unreadable(const QString &why) const
{
    m_readFailed = true;
    if (m_check == Check::ReadOnly || m_toldUnavailable)
        return;
    m_toldUnavailable = true;
    tell(Notice::NotRead,
         QStringLiteral("Статистику не удалось прочитать: %1 (файл %2).").arg(why, m_path));
}

void HistoryStore::tell(Notice notice, const QString &text) const
{
    if (m_tell)
        m_tell(notice, text);
}

bool HistoryStore::record(const GameResult &result)
{
    if (!writes() || !ensureOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    const auto fail = [&] {
        abandon(q.lastError());
        return false;
    };
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail();
    // The day counts at a game's end, under the write lock: the first game
    // of the date played out, in whichever game it was started.
    // A game of the archive counts for no day, and is never a replay.
    bool replay = result.dailyReplay && !result.dailyArchive;
    if (result.countsForDay()) {
        q.prepare(QStringLiteral("SELECT 1 FROM games WHERE %1 LIMIT 1")
                      .arg(HistorySchema::countsForDay(SchemaVersion)));
        q.addBindValue(result.dailyDate.toString(Qt::ISODate));
        q.addBindValue(HistoryCodes::endingCode(GameEnding::ComputerOutOfWords));
        q.addBindValue(HistoryCodes::endingCode(GameEnding::Finished));
        if (!q.exec())
            return fail();
        replay = q.next();
        q.finish();
    }
    q.prepare(QStringLiteral(
        "INSERT INTO games (started_at, ended_at, level, strength, time_limit, main_word, "
        "player_score, computer_score, margin, ending, daily_date, daily_replay, daily_archive, "
        "possible_points, rank_step, hints) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(HistoryCodes::timeCode(result.startedAt));
    q.addBindValue(HistoryCodes::timeCode(result.endedAt));
    q.addBindValue(HistoryCodes::levelCode(result.level));
    q.addBindValue(HistoryCodes::strengthCode(result.strength));
    q.addBindValue(result.timeLimit);
    q.addBindValue(result.mainWord);
    q.addBindValue(result.playerScore);
    q.addBindValue(result.computerScore);
    q.addBindValue(result.margin());
    q.addBindValue(HistoryCodes::endingCode(result.ending));
    q.addBindValue(result.isDaily() ? QVariant(result.dailyDate.toString(Qt::ISODate))
                                    : QVariant(QMetaType(QMetaType::QString)));
    q.addBindValue(replay ? 1 : 0);
    q.addBindValue(result.isDaily() && result.dailyArchive ? 1 : 0);
    // No rank known is none kept, not Новичок.
    q.addBindValue(result.ranked() ? QVariant(result.possiblePoints)
                                   : QVariant(QMetaType(QMetaType::LongLong)));
    q.addBindValue(result.ranked() ? QVariant(result.rank) : QVariant(QMetaType(QMetaType::Int)));
    q.addBindValue(result.hints);
    if (!q.exec())
        return fail();
    const qint64 id = q.lastInsertId().toLongLong();
    q.prepare(
        QStringLiteral("INSERT INTO words (game_id, position, text, speaker) VALUES (?, ?, ?, ?)"));
    for (qsizetype i = 0; i < result.words.size(); ++i) {
        const SaidWord &w = result.words[i];
        q.addBindValue(id);
        q.addBindValue(static_cast<qint64>(i));
        q.addBindValue(w.text);
        q.addBindValue(HistoryCodes::speakerCode(w.speaker));
        if (!q.exec())
            return fail();
    }
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO collection (word) VALUES (?)"));
    for (const SaidWord &w : result.words) {
        if (w.speaker == Speaker::Computer)
            continue;
        q.addBindValue(w.text);
        if (!q.exec())
            return fail();
    }
    // The run's game kept while it ran is over now: counted here, never
    // offered again.
    if (m_version >= 5 && !m_owner.isEmpty()) {
        q.prepare(QStringLiteral("DELETE FROM running_game WHERE owner = ? AND started_at = ?"));
        q.addBindValue(m_owner);
        q.addBindValue(HistoryCodes::timeCode(result.startedAt));
        if (!q.exec())
            return fail();
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return fail();
    // Started as the day's game, the day was counted by another before it
    // ended: the player would think it counts.
    if (replay && !result.dailyReplay && !m_toldReplay) {
        m_toldReplay = true;
        tell(Notice::Replay,
             QStringLiteral("Слово дня за %1 уже зачтено: эта игра записана в статистику как "
                            "повтор.")
                 .arg(result.dailyDate.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    return true;
}

bool HistoryStore::clear()
{
    if (!writes() || !ensureOpen())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE")) && q.exec(QStringLiteral("DELETE FROM words")) &&
        q.exec(QStringLiteral("DELETE FROM collection")) &&
        q.exec(QStringLiteral("DELETE FROM games")) && q.exec(QStringLiteral("COMMIT")))
        return true;
    abandon(q.lastError());
    return false;
}

void HistoryStore::abandon(const QSqlError &why) const
{
    QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("ROLLBACK"));
    unavailable(why);
}
