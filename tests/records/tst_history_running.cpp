// The running game in history.sqlite through a real SQLite file: kept and
// replaced move by move, taken out with the game's record, taken over only
// from a run that ended, refused whole when damaged or newer, and a file of
// the previous version brought up with its games.
#include "FixtureFiles.h"
#include "HistoryFixture.h"
#include "HistoryListener.h"
#include "HistoryStore.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace HistoryFixture;
using Found = HistoryStore::KeptGame::Found;

namespace {

const QString kOwnerA = QStringLiteral("run-a");
const QString kOwnerB = QStringLiteral("run-b");

GameSnapshot snapshot(int words)
{
    GameSnapshot s;
    s.level = Level::Medium;
    s.strength = Strength::Weak;
    s.timeLimit = 20;
    s.timeLeft = 7.3;
    s.mainWord = QStringLiteral("КРОНСЛОВ");
    const QStringList all{"слон", "клон", "нос", "волк", "рок", "сон"};
    for (int i = 0; i < words; ++i) {
        const Speaker speaker = i % 2 ? Speaker::Computer : Speaker::Player;
        s.words.append({all[i], speaker});
        (speaker == Speaker::Computer ? s.computerScore : s.playerScore) += int(all[i].size());
    }
    s.startedAt = minute(5);
    return s;
}

// The one row's count and owner, read as another program would.
struct Row {
    int count = -1;
    QString owner;
};
Row rowOf(const QString &folder)
{
    Row row;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("r"));
        db.setDatabaseName(QDir(folder).filePath(HistoryStore::fileName()));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*), max(owner) FROM running_game")) &&
                q.next()) {
                row.count = q.value(0).toInt();
                row.owner = q.value(1).toString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("r"));
    return row;
}

bool execRaw(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("w"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &sql : statements) {
            if (ok && !q.exec(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("w"));
    return ok;
}

} // namespace

class TestHistoryRunning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each keep replaces the one before; the game's record takes it out in
    // its transaction, and only its own: a game of the run ended earlier
    // (another start) leaves the next game's keep in place.
    void keptReplacedAndTakenOutWithItsGame()
    {
        QTemporaryDir dir;
        HistoryStore store(dir.path());
        store.setOwner(kOwnerA);
        QCOMPARE(store.kept().found, Found::None);
        const QDateTime at = minute(6);
        for (int words = 0; words <= 4; ++words)
            QVERIFY(store.keepRunning(snapshot(words), at.addSecs(words)));
        QCOMPARE(rowOf(dir.path()).count, 1);
        HistoryStore::KeptGame kept = store.kept();
        QCOMPARE(kept.found, Found::Kept);
        QVERIFY(kept.game == snapshot(4));
        QCOMPARE(kept.keptAt, at.addSecs(4));
        QCOMPARE(kept.owner, kOwnerA);

        GameResult earlier = game(1, Level::Easy, Strength::Strong, {"кот"}, {});
        QVERIFY(store.record(earlier));
        QCOMPARE(store.kept().found, Found::Kept);

        QVERIFY(store.record(snapshot(4).resultOf(GameEnding::Finished, minute(7))));
        QCOMPARE(store.kept().found, Found::None);
        QCOMPARE(rowOf(dir.path()).count, 0);
        const QList<StoredGame> games = store.games();
        QCOMPARE(games.size(), 2);
        QCOMPARE(store.words(games[0].id).size(), 4);

        // Another run's game of the same start is not this run's to take out.
        HistoryStore other(dir.path());
        other.setOwner(kOwnerB);
        QVERIFY(other.keepRunning(snapshot(2), at));
        QVERIFY(store.record(snapshot(2).resultOf(GameEnding::CutShortByNewGame, minute(8))));
        QCOMPARE(rowOf(dir.path()).owner, kOwnerB);
    }

    // Taken over from a run that ended, never from one still going; once
    // taken, it is the new run's, and a third run sees the new one going.
    void takenOverOnlyFromARunThatEnded_data()
    {
        QTest::addColumn<QString>("claimer");
        QTest::addColumn<bool>("ownerRunning");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("ownerAfter");
        QTest::newRow("its run ended") << kOwnerB << false << int(Found::Kept) << kOwnerB;
        QTest::newRow("its run still going") << kOwnerB << true << int(Found::None) << kOwnerA;
        QTest::newRow("this run's own") << kOwnerA << true << int(Found::Kept) << kOwnerA;
    }
    void takenOverOnlyFromARunThatEnded()
    {
        QFETCH(QString, claimer);
        QFETCH(bool, ownerRunning);
        QFETCH(int, found);
        QFETCH(QString, ownerAfter);
        QTemporaryDir dir;
        {
            HistoryStore a(dir.path());
            a.setOwner(kOwnerA);
            QVERIFY(a.keepRunning(snapshot(3), minute(6)));
        }
        HistoryStore b(dir.path());
        b.setOwner(claimer);
        QStringList asked;
        const HistoryStore::KeptGame kept = b.claimKept([&](const QString &owner) {
            asked << owner;
            return ownerRunning;
        });
        QCOMPARE(int(kept.found), found);
        if (kept.found == Found::Kept)
            QVERIFY(kept.game == snapshot(3));
        QCOMPARE(rowOf(dir.path()).owner, ownerAfter);
        QCOMPARE(rowOf(dir.path()).count, 1);

        HistoryStore c(dir.path());
        c.setOwner(QStringLiteral("run-c"));
        QCOMPARE(c.claimKept([](const QString &) { return true; }).found, Found::None);
    }

    // A kept game that is damaged, of a newer game or does not add up is
    // refused whole and taken out; the games stay.
    void damagedOrNewerRefusedAndTakenOut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\x01\xff не JSON");
        QTest::newRow("cut short") << snapshot(3).toJson().left(40);
        QJsonObject newer = QJsonDocument::fromJson(snapshot(3).toJson()).object();
        newer.insert(QStringLiteral("version"), 2);
        QTest::newRow("a newer game's") << QJsonDocument(newer).toJson();
        QJsonObject scores = QJsonDocument::fromJson(snapshot(3).toJson()).object();
        scores.insert(QStringLiteral("playerScore"), 99);
        QTest::newRow("scores that do not add up") << QJsonDocument(scores).toJson();
    }
    void damagedOrNewerRefusedAndTakenOut()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        {
            HistoryStore a(dir.path());
            a.setOwner(kOwnerA);
            QVERIFY(a.record(game(1, Level::Easy, Strength::Strong, {"кот"}, {"нос"})));
            QVERIFY(a.keepRunning(snapshot(3), minute(6)));
        }
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("d"));
            db.setDatabaseName(dir.filePath(HistoryStore::fileName()));
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE running_game SET snapshot = ?"));
            q.addBindValue(bytes);
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("d"));

        HistoryStore b(dir.path());
        b.setOwner(kOwnerB);
        QCOMPARE(b.kept().found, Found::Refused);
        QCOMPARE(b.claimKept([](const QString &) { return false; }).found, Found::Refused);
        QCOMPARE(rowOf(dir.path()).count, 0);
        QCOMPARE(b.claimKept([](const QString &) { return false; }).found, Found::None);
        QCOMPARE(b.games().size(), 1);
    }

    // A file of the previous version keeps its games and takes the running
    // game; the table check accepts exactly the new shape.
    void previousVersionUpgraded_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("the previous version") << "previous" << true;
        QTest::newRow("the previous version with the new table") << "previous+table" << false;
        QTest::newRow("this version without its table") << "this-table" << false;
        QTest::newRow("this version, a column missing") << "this-column" << false;
    }
    void previousVersionUpgraded()
    {
        QFETCH(QString, shape);
        QFETCH(bool, trusted);
        QTemporaryDir dir;
        const QString path = dir.filePath(HistoryStore::fileName());
        {
            HistoryStore made(dir.path());
            for (int i = 0; i < 5; ++i)
                QVERIFY(made.record(game(i, Level::Hard, Strength::Weak,
                                         {QStringLiteral("кот%1").arg(i)}, {"нос"})));
        }
        QStringList change{QStringLiteral("PRAGMA journal_mode=DELETE")};
        if (shape.startsWith(QLatin1String("previous")))
            change
                << QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion - 1);
        if (shape != QLatin1String("previous+table") && shape != QLatin1String("this-column"))
            change << QStringLiteral("DROP TABLE running_game");
        if (shape == QLatin1String("this-column"))
            change << QStringLiteral("ALTER TABLE running_game DROP COLUMN kept_at");
        QVERIFY(execRaw(path, change));

        // The window's reader takes the previous version as it is.
        HistoryStore reader(dir.path(), {}, HistoryStore::Check::Trusted);
        QCOMPARE(reader.games().size(), trusted ? 5 : 0);
        QCOMPARE(reader.kept().found, Found::None);
        reader.close();

        HistoryStore store(dir.path());
        store.setOwner(kOwnerA);
        QVERIFY(store.keepRunning(snapshot(2), minute(9)));
        QCOMPARE(store.games().size(), trusted ? 5 : 0);
        QCOMPARE(store.kept().found, Found::Kept);
        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral("history-*.sqlite")}, QDir::Files);
        QCOMPARE(aside.size(), trusted ? 0 : 1);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), HistoryStore::SchemaVersion);
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("v"));
    }

    // The writer's thread keeps the running game in turn with the games:
    // the last keep before a game's end is taken out with its record, the
    // keep at the listener's end is written, and a history not made yet is
    // not made for a claim.
    void listenerKeepsInTurn()
    {
        QTemporaryDir dir;
        {
            HistoryListener none(dir.path(), {}, {}, kOwnerA);
            HistoryStore::KeptGame claimed;
            claimed.found = Found::Refused;
            none.claimKept([&](const HistoryStore::KeptGame &k) { claimed = k; });
            none.waitForWrites();
            QCOMPARE(claimed.found, Found::None);
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(HistoryStore::fileName())));
        {
            HistoryListener a(dir.path(), {}, {}, kOwnerA);
            for (int words = 0; words <= 4; ++words)
                a.keep(snapshot(words));
            a.gameEnded(snapshot(4).resultOf(GameEnding::ComputerOutOfWords, minute(7)));
            a.waitForWrites();
            QCOMPARE(rowOf(dir.path()).count, 0);
            GameSnapshot next = snapshot(1);
            next.startedAt = minute(8);
            a.keep(snapshot(0));
            a.keep(next); // the close's keep, written as the listener goes
        }
        HistoryListener b(dir.path(), {}, {}, kOwnerB);
        HistoryStore::KeptGame claimed;
        b.claimKept([&](const HistoryStore::KeptGame &k) { claimed = k; },
                    [](const QString &) { return false; });
        b.waitForWrites();
        QCOMPARE(claimed.found, Found::Kept);
        QCOMPARE(claimed.game.startedAt, minute(8));
        QCOMPARE(claimed.game.words.size(), 1);
        QCOMPARE(rowOf(dir.path()).owner, kOwnerB);
        HistoryStore reader(dir.path(), {}, HistoryStore::Check::Trusted);
        QCOMPARE(reader.games().size(), 1);
    }

    // A claim left for later waits, first in turn: this run's keep handed
    // over before the writer starts takes the earlier run's game only once
    // the claim has it; startWriter() alone answers a claim too.
    void claimLeftForLaterComesFirst()
    {
        QTemporaryDir dir;
        {
            HistoryListener a(dir.path(), {}, {}, kOwnerA);
            a.keep(snapshot(3));
        }
        {
            HistoryListener b(dir.path(), {}, {}, kOwnerB);
            HistoryStore::KeptGame claimed;
            claimed.found = Found::Refused;
            b.claimKept([&](const HistoryStore::KeptGame &k) { claimed = k; },
                        [](const QString &) { return false; }, HistoryListener::Writer::Later);
            GameSnapshot mine = snapshot(1);
            mine.startedAt = minute(9);
            b.keep(mine);
            b.waitForWrites();
            QCOMPARE(claimed.found, Found::Kept);
            QCOMPARE(claimed.game.words.size(), 3);
            QCOMPARE(claimed.game.startedAt, minute(5));
            QCOMPARE(rowOf(dir.path()).owner, kOwnerB);
        }
        HistoryListener c(dir.path(), {}, {}, kOwnerA);
        std::atomic<bool> answered{false};
        HistoryStore::KeptGame claimed;
        c.claimKept(
            [&](const HistoryStore::KeptGame &k) {
                claimed = k;
                answered = true;
            },
            [](const QString &) { return false; }, HistoryListener::Writer::Later);
        c.startWriter();
        QTRY_VERIFY(answered);
        QCOMPARE(claimed.found, Found::Kept);
        QCOMPARE(claimed.game.startedAt, minute(9));
    }
};

QTEST_GUILESS_MAIN(TestHistoryRunning)
#include "tst_history_running.moc"
