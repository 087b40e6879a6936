// A game that took a hint never reaches the honour board: the record step
// is skipped for it, and the same game without one is a record.
#include "GameFixture.h"
#include "HonourBoardListener.h"

#include <QFile>
#include <QTest>

class TestHintedGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offTheHonourBoard();
};

void TestHintedGame::offTheHonourBoard()
{
    // On disk: the honour board writes records.dat in the game's folder.
    DiskGameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
    QVERIFY(f.ready());
    QList<RecordStep::Outcome> reported;
    HonourBoardListener board(f.game->folders(),
                              [&](const RecordStep::Outcome &outcome) { reported << outcome; });
    f.game->addGameEndListener(&board);
    // Won 3 : 0 on an empty board: without the hint, a record.
    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
    f.game->hint();
    f.say(QStringLiteral("рот"));
    f.game->pass();
    QVERIFY(!f.game->state().gameOn);
    QVERIFY(f.results.last().margin() > 0);
    QVERIFY(reported.isEmpty());
    QVERIFY(!board.waitingForName());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("records.dat"))));

    // The same game without the hint is a record.
    QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
    f.say(QStringLiteral("рот"));
    f.game->pass();
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.first().kind, RecordStep::Outcome::Kind::NeedsName);
}

QTEST_GUILESS_MAIN(TestHintedGame)
#include "tst_hinted_game.moc"
