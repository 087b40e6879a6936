// A game in a process of its own that does nothing but end games, for the
// history's tests of two games at once and of kills.
//
//   record FOLDER PREFIX COUNT
//       Keeps COUNT games whose main words are PREFIX1 ... PREFIXCOUNT, each
//       with three words. Prints "kept PREFIXn" once game n is committed,
//       "message:" and the text of every notice, and "done" at the end.
//   daily FOLDER PREFIX DATE
//       Keeps one game of the word of the day of DATE (yyyy-MM-dd), played
//       out and started as no replay, as a game started before any other
//       of that date ended; prints "kept PREFIX" and "done".
//   full FOLDER PREFIX COUNT BYTES
//       The same on a disk that is full once files reach BYTES bytes: no
//       file of the process may grow past them.
//   play FOLDER MAINWORD
//       Plays easy games on MAINWORD (in FOLDER's mwords.dat) with a
//       limit of 9 seconds, moves and ticks as fast as it can, keeping the
//       running game in the history after every move; prints
//       "kept WORDS DIGEST" for each game handed to the writer (its words'
//       count and the SHA-1 of its text), game after game, and never ends
//       by itself.
//   resume FOLDER
//       Takes up the game an ended run kept: "claimed none|refused", or
//       "claimed WORDS DIGEST", then "resumed WORDS DIGEST PLAYER COMPUTER"
//       of the game on the board (its list sizes), plays it out and prints
//       "done" once its end is in the history.
#include "Game.h"
#include "HistoryFixture.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "RecordingDisplay.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QString>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

void say(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString digest(const GameSnapshot &s)
{
    return QStringLiteral("%1 %2")
        .arg(s.words.size())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(s.toJson(), QCryptographicHash::Sha1).toHex()));
}

// Says what it keeps before the writer has it, so that whatever the file
// holds after a kill was said.
struct SayingKeeper : GameKeeper {
    HistoryListener &listener;
    explicit SayingKeeper(HistoryListener &l)
        : listener(l)
    {}
    void keep(const GameSnapshot &snapshot) override
    {
        say(QStringLiteral("kept ") + digest(snapshot));
        listener.keep(snapshot);
    }
};

int play(const QString &folder, const QString &mainWord)
{
    RecordingDisplay display;
    Game game(display, folder);
    if (!game.load().ok)
        return 4;
    HistoryListener listener(folder, [](HistoryStore::Notice, const QString &text) {
        say(QStringLiteral("message:") + text);
    });
    SayingKeeper keeper(listener);
    game.setKeeper(&keeper);
    game.addGameEndListener(&listener);
    for (;;) {
        game.askForNewGame();
        if (game.start(NewGameSettings{Level::Easy, Strength::Strong, QStringLiteral("9"),
                                       mainWord}) != StartOutcome::Started)
            return 5;
        // The player says the shortest words, the computer the longest.
        const QStringList fitting = game.dictionary().fittingWords(game.state().banner);
        for (auto it = fitting.crbegin(); it != fitting.crend(); ++it) {
            const QString &word = *it;
            if (!game.state().gameOn)
                break;
            if (game.state().usedWords.contains(word))
                continue;
            game.say(word);
            for (int tick = 0; tick < 3; ++tick)
                game.countdownTick();
        }
        while (game.state().gameOn)
            game.pass();
    }
}

int resume(const QString &folder)
{
    RecordingDisplay display;
    Game game(display, folder);
    if (!game.load().ok)
        return 4;
    HistoryListener listener(folder, [](HistoryStore::Notice, const QString &text) {
        say(QStringLiteral("message:") + text);
    });
    game.setKeeper(&listener);
    game.addGameEndListener(&listener);
    HistoryStore::KeptGame kept;
    listener.claimKept([&kept](const HistoryStore::KeptGame &k) { kept = k; });
    listener.waitForWrites();
    switch (kept.found) {
    case HistoryStore::KeptGame::Found::None:
        say(QStringLiteral("claimed none"));
        return 0;
    case HistoryStore::KeptGame::Found::Refused:
        say(QStringLiteral("claimed refused"));
        return 0;
    case HistoryStore::KeptGame::Found::Kept:
        break;
    }
    say(QStringLiteral("claimed ") + digest(kept.game));
    game.offerKept(kept.game, kept.keptAt);
    if (game.resumeKept() != StartOutcome::Started)
        return 5;
    say(QStringLiteral("resumed %1 %2 %3")
            .arg(digest(*game.snapshot()))
            .arg(display.playerWords.size())
            .arg(display.computerWords.size()));
    game.finish();
    listener.waitForWrites();
    say(QStringLiteral("done"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("play"))
        return play(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("resume"))
        return resume(args[2]);
    const bool full = args.size() == 6 && args[1] == QLatin1String("full");
    const bool daily = args.size() == 5 && args[1] == QLatin1String("daily");
    if (!full && !daily && (args.size() != 5 || args[1] != QLatin1String("record"))) {
        std::fputs("usage: history_process record|daily|full FOLDER PREFIX COUNT|DATE [BYTES]\n",
                   stderr);
        return 2;
    }
    if (full) {
        // A write past the limit then fails with EFBIG, as one on a full
        // disk fails with ENOSPC, instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = args[5].toULongLong();
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
    }
    HistoryStore store(args[2], [](HistoryStore::Notice, const QString &text) {
        say(QStringLiteral("message:") + text);
    });
    if (daily) {
        GameResult g = HistoryFixture::game(1, Level::Medium, Strength::Strong,
                                            {QStringLiteral("кот")}, {QStringLiteral("нос")});
        g.mainWord = args[3];
        g.dailyDate = QDate::fromString(args[4], Qt::ISODate);
        if (store.record(g))
            say(QStringLiteral("kept ") + g.mainWord);
        say(QStringLiteral("done"));
        return 0;
    }
    const int count = args[4].toInt();
    for (int i = 1; i <= count; ++i) {
        GameResult g = HistoryFixture::game(i, Level::Easy, Strength::Strong,
                                            {QStringLiteral("кот"), QStringLiteral("сон")},
                                            {QStringLiteral("нос")});
        g.mainWord = args[3] + QString::number(i);
        if (store.record(g))
            say(QStringLiteral("kept ") + g.mainWord);
    }
    say(QStringLiteral("done"));
    return 0;
}
