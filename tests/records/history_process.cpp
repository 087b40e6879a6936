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
#include "HistoryFixture.h"
#include "HistoryStore.h"

#include <QCoreApplication>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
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
