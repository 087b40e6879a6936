// A run played with the installed copies, when the player's own folder could
// not be had: every write of the game is refused with the reason, before
// anything in the folder is touched (not even a lock file is made).
#include "FixtureFiles.h"
#include "Game.h"
#include "HonourBoardListener.h"
#include "OwnWords.h"
#include "RecordingDisplay.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString refusal(const QString &file)
{
    return QStringLiteral("Не удалось записать файл %1: игра открыла установленные файлы только "
                          "для чтения, изменения не сохраняются")
        .arg(file);
}

} // namespace

class TestReadOnlyRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingIsWritten()
    {
        QTemporaryDir play, delivered;
        writeAll(play.filePath("words.dat"), "кот\r\nрот\r\n");
        writeAll(play.filePath("mwords.dat"), DataFile::encode(QStringLiteral("порт\r\n")));
        writeAll(delivered.filePath("words.dat"), "кот\r\n");
        writeAll(delivered.filePath("mwords.dat"), DataFile::encode(QStringLiteral("порт\r\n")));
        const QStringList files = entriesOf(play.path());
        const QByteArray words = readAll(play.filePath("words.dat"));
        const QByteArray mainWords = readAll(play.filePath("mwords.dat"));

        RecordingDisplay display;
        Game game(display, GameFolders{play.path(), delivered.path(), true});
        QList<RecordStep::Outcome> reported;
        HonourBoardListener board(game.folders(),
                                  [&](const RecordStep::Outcome &o) { reported << o; });
        game.addGameEndListener(&board);
        QVERIFY(game.load().ok);

        // A new main word, confirmed: refused.
        QCOMPARE(game.start(NewGameSettings{Level::Easy, Strength::Strong, QStringLiteral("0"),
                                            QStringLiteral("тропа")}),
                 StartOutcome::NeedsConfirmation);
        QCOMPARE(game.confirmMainWord(), StartOutcome::Refused);
        QCOMPARE(display.messages, QStringList{refusal(QStringLiteral("mwords.dat"))});

        // A new word, Yes: refused and not scored.
        QCOMPARE(game.start(NewGameSettings{Level::Easy, Strength::Strong, QStringLiteral("0"),
                                            QStringLiteral("порт")}),
                 StartOutcome::Started);
        game.say(QStringLiteral("топ"));
        game.answerYes(QStringLiteral("топ"));
        QCOMPARE(display.messages.last(), refusal(QStringLiteral("words.dat")));
        QCOMPARE(game.state().playerScore, 0);

        // An own word taken out: refused, and still in the game.
        const Game::RemovalStart removal =
            game.beginOwnWordRemoval(Game::OwnFile::Words, QStringLiteral("рот"));
        QVERIFY(!removal.started);
        QVERIFY(!game.isRemovingOwnWord());
        QCOMPARE(removal.refusal, refusal(QStringLiteral("words.dat")));
        QVERIFY(game.dictionary().contains(QStringLiteral("рот")));

        // A record: told why it is not entered, no name asked.
        game.say(QStringLiteral("рот"));
        game.pass();
        QVERIFY(!game.state().gameOn);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].kind, RecordStep::Outcome::Kind::Failed);
        QCOMPARE(reported[0].text, refusal(QStringLiteral("records.dat")) +
                                       QStringLiteral(".\nТаблица рекордов осталась прежней, "
                                                      "результат не записан."));

        QCOMPARE(readAll(play.filePath("words.dat")), words);
        QCOMPARE(readAll(play.filePath("mwords.dat")), mainWords);
        QCOMPARE(entriesOf(play.path()), files);
    }
};

QTEST_GUILESS_MAIN(TestReadOnlyRun)
#include "tst_read_only_run.moc"
