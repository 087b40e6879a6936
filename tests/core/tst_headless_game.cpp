// A terminal front end: it prints what the game tells it, reads the player's
// lines, and plays a whole hard game through the core alone.
#include "Game.h"
#include "MemoryFiles.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class Terminal : public GameDisplay, public GameEndListener
{
public:
    QStringList screen;   // every line printed
    QStringList words[2]; // the player's, the computer's
    bool openingDue = false;
    QList<GameResult> results;

    void mainWordShown(const QString &text) override { print(u"== "_s + text + u" =="_s); }
    void statusShown(StatusKind, const QString &text) override { print(u"> "_s + text); }
    void listsCleared() override { words[0].clear(), words[1].clear(); }
    void wordAdded(Side side, const QString &word) override
    {
        words[side == Side::Computer].append(word);
        print(who(side) + word);
    }
    void scoreShown(Side side, const QString &text) override { print(who(side) + text); }
    void wordBoxCleared() override {}
    void questionOpen(bool open) override { print(open ? u"(yes / no)"_s : u"(answered)"_s); }
    void countdownShown(const QString &seconds) override { print(u"["_s + seconds + u" s]"_s); }
    void countdownHidden() override {}
    // Without a clock, the terminal plays the opening move before it reads
    // the next line, and keeps no countdown (its games have no time limit).
    void tickingChanged(bool) override {}
    void openingMoveScheduled(bool scheduled) override { openingDue = scheduled; }
    void playCue(Cue cue) override { print(u"\a"_s + QString::number(static_cast<int>(cue))); }
    void message(const QString &text) override { print(u"! "_s + text); }
    void gameEnded(const GameResult &result) override { results << result; }

    // Runs `lines` as typed, then passes until the game is over.
    void play(Game &game, QStringList lines)
    {
        QString typed;
        while (game.state().gameOn) {
            if (openingDue)
                game.openingMove();
            const QString line = lines.isEmpty() ? QStringLiteral("pass") : lines.takeFirst();
            if (line == u"pass"_s)
                game.pass();
            else if (line == u"yes"_s)
                game.answerYes(typed);
            else if (line == u"no"_s)
                game.answerNo();
            else
                game.say(typed = line);
        }
    }

    void print(const QString &line) { screen << line; }
    static QString who(Side side) { return side == Side::Player ? u"you: "_s : u"computer: "_s; }
};

} // namespace

class TestHeadlessGame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wholeHardGame()
    {
        auto files = std::make_unique<MemoryFiles>();
        files->setBytes(
            u"words.dat"_s,
            QStringLiteral("сорт\r\nпорт\r\nрост\r\nтрос\r\nрот\r\nсор\r\nот\r\n").toUtf8());
        files->setBytes(u"mwords.dat"_s, QStringLiteral("кот\r\nспорт\r\n").toUtf8());
        Terminal terminal;
        Game game(terminal, GameFolders{}, std::move(files));
        QVERIFY(game.load().ok);
        game.addGameEndListener(&terminal);
        QCOMPARE(game.start(NewGameSettings{Level::Hard}), StartOutcome::Started);
        QVERIFY(terminal.openingDue);
        // No fit, an unknown word not stored, a good one, then passes to the end.
        terminal.play(game, {"кот", "спор", "no", "рот"});
        QCOMPARE(terminal.words[0], QStringList{"рот"});
        QCOMPARE(terminal.words[1].first(), QStringLiteral("сорт")); // the opening move
        QCOMPARE(terminal.results.size(), 1);
        QCOMPARE(terminal.results[0].level, Level::Hard);
        QCOMPARE(terminal.results[0].mainWord, u"СПОРТ"_s); // the entry with the most words
        QCOMPARE(terminal.results[0].margin(), 3 - (4 * 4 + 3 + 2));
        QCOMPARE(game.state().banner, QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
        QVERIFY(terminal.screen.contains("> Это слово не подходит") &&
                terminal.screen.contains("(yes / no)"));
        QCOMPARE(terminal.screen.last(), QStringLiteral("== ПОБЕДИЛ КОМПЬЮТЕР! =="));
    }
};

QTEST_GUILESS_MAIN(TestHeadlessGame)
#include "tst_headless_game.moc"
