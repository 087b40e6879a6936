// What the game needs of the player comes back from its calls as a value:
// nothing waits for an answer inside a call, no box's event loop runs there,
// and no lock is held while the answer is awaited.
#include "FolderLock.h"
#include "GameFixture.h"
#include "HonourBoardListener.h"
#include "RecordsFile.h"

#include <QTest>

namespace {

bool lockIsFree(const QString &folder)
{
    const FolderLock lock(folder, 0);
    return lock.acquired();
}

} // namespace

class TestDecisionsAsValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An unknown easy main word: the start asks, the answer comes later.
    // Yes stores it and starts; No is no call at all; a new game asked for
    // meanwhile drops the question, and a late Yes stores nothing.
    void unknownMainWord_data()
    {
        QTest::addColumn<QString>("answer"); // "yes", "no", "yes after a new game"
        QTest::newRow("Yes") << "yes";
        QTest::newRow("No") << "no";
        QTest::newRow("Yes after a new game was asked for") << "yes after a new game";
    }

    void unknownMainWord()
    {
        QFETCH(QString, answer);
        DiskGameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        f.game->askForNewGame();
        f.resetRecording();

        const StartOutcome outcome = f.game->start(NewGameSettings{
            Level::Easy, Strength::Strong, QStringLiteral("0"), QStringLiteral("тропа")});
        QCOMPARE(outcome, StartOutcome::NeedsConfirmation);
        QVERIFY(f.game->isConfirmationWaiting());
        QCOMPARE(f.game->mainWordQuestion().title, QStringLiteral("Добавление слова"));
        QVERIFY(f.game->mainWordQuestion().text.startsWith(
            QStringLiteral("Добавить это слово в базу данных новых слов?")));
        // Nothing asked, shown, written or started inside the call.
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.messages.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(f.display.deepestLoop, 0);
        QVERIFY(lockIsFree(f.dir.path()));

        if (answer == u"no")
            return; // the window calls nothing; the file was checked above
        if (answer == u"yes after a new game")
            f.game->askForNewGame(false);
        const StartOutcome confirmed = f.game->confirmMainWord();
        if (answer == u"yes after a new game") {
            QCOMPARE(confirmed, StartOutcome::Refused);
            QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
            QVERIFY(!f.game->state().gameOn);
            return;
        }
        QCOMPARE(confirmed, StartOutcome::Started);
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 before + DataFile::encode(QStringLiteral("тропа\r\n")));
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.display.mainWord, QStringLiteral("ТРОПА"));
        QCOMPARE(f.display.cues, QList<Cue>{Cue::NewGame});
        QVERIFY(!f.game->isConfirmationWaiting());
    }

    // A record: the game's end hands the board a "needs a name" with what the
    // box says; the folder is free while the name is awaited; the name,
    // given after the call, writes the record.
    void recordNeedsAName()
    {
        DiskGameFixture f({QStringLiteral("рот")}, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QList<RecordStep::Outcome> reported;
        HonourBoardListener board(f.game->folders(), [&](const RecordStep::Outcome &outcome) {
            reported << outcome;
            f.display.log << QStringLiteral("board reported");
        });
        f.game->addGameEndListener(&board);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.say(QStringLiteral("рот"));
        f.resetRecording();

        f.game->pass(); // the computer has nothing: 3 to 0
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].kind, RecordStep::Outcome::Kind::NeedsName);
        QCOMPARE(reported[0].title, QStringLiteral("Введение имени"));
        QCOMPARE(reported[0].text,
                 QStringLiteral("УРА! Ваш результат достоен занесения в таблицу рекордов! "
                                "Введите ваше имя: "));
        // Reported after the result is on the board, and nothing asked or told.
        QCOMPARE(f.display.log.last(), QStringLiteral("board reported"));
        QVERIFY(f.display.prompts.isEmpty());
        QVERIFY(f.display.messages.isEmpty());
        QCOMPARE(f.display.honourBoardShown, 0);
        QCOMPARE(f.display.deepestLoop, 0);
        QVERIFY(board.waitingForName());
        QVERIFY(lockIsFree(f.dir.path()));
        QVERIFY(!QFile::exists(f.path(QStringLiteral("records.dat"))));

        const RecordStep::Outcome entered = board.enterRecordName(QStringLiteral("Вася"));
        QCOMPARE(entered.kind, RecordStep::Outcome::Kind::Entered);
        QVERIFY(!board.waitingForName());
        const QByteArray written = f.readBytes(QStringLiteral("records.dat"));
        const QList<RecordEntry> entries = RecordsFile::read(f.path(QStringLiteral("records.dat")));
        QCOMPARE(entries.size(), 30);
        QCOMPARE(entries[0].name, QStringLiteral("Вася"));
        QCOMPARE(entries[0].margin, QStringLiteral("3"));
        QCOMPARE(entries[0].word, QStringLiteral("ПОРТ"));
        // A name given again, with no step waiting, writes nothing more.
        QCOMPARE(board.enterRecordName(QStringLiteral("Оля")).kind,
                 RecordStep::Outcome::Kind::NoRecord);
        QCOMPARE(f.readBytes(QStringLiteral("records.dat")), written);
    }
};

QTEST_GUILESS_MAIN(TestDecisionsAsValues)
#include "tst_decisions_as_values.moc"
