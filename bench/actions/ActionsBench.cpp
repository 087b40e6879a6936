// The actions of the real window on a dictionary of the delivered 44 K words
// and on one of a million made from them at run time in a temporary folder:
// from the click on the named control until the window that shows the
// answer has painted it, and the longest stop of the window's thread
// meanwhile, seen by a 5 ms timer on it. Medians of repeated runs, printed
// with their targets.
#include "DataFile.h"
#include "Dictionary.h"
#include "DictionaryFile.h"
#include "FixtureFiles.h"
#include "Game.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "StopWatch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// `what` padded to 50 characters, not bytes: the labels are Russian.
QByteArray padded(const char *what)
{
    return QString::fromUtf8(what).leftJustified(50).toUtf8();
}

void line(const char *what, double value, const char *unit, double target)
{
    std::printf("  %s %9.2f %-3s (target <= %g: %s)\n", padded(what).constData(), value, unit,
                target, value <= target ? "met" : "MISSED");
}

// Notes when a widget paints while `armed`.
class PaintWatch : public QObject
{
public:
    bool armed = false;
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct Timing {
    double ms = 0;
    double longestStop = 0;
};

// Runs `act` (a click), then the event loop until `done`, and until `watched`
// has painted after it.
Timing timeAction(QWidget *watched, const std::function<void()> &act,
                  const std::function<bool()> &done)
{
    PaintWatch paint;
    watched->installEventFilter(&paint);
    StopWatch stops;
    QElapsedTimer clock;
    stops.start();
    clock.start();
    act();
    while (!done() && clock.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // An action that never ends is the bench's fault or the game's: a
    // figure of ten minutes would hide which.
    if (!done())
        qFatal("an action did not end in ten minutes");
    paint.armed = true;
    watched->update();
    while (!paint.painted && clock.elapsed() < 600'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Timing t;
    t.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    t.longestStop = stops.stop();
    watched->removeEventFilter(&paint);
    return t;
}

// Every delivered word `copies` times: once as it is, the other times with
// one or two letters replaced, as the engine's benchmarks make theirs.
QByteArray largeWords(const QStringList &words, int copies)
{
    QRandomGenerator rng(1251);
    static const QString letters = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    QByteArray out;
    for (int copy = 0; copy < copies; ++copy) {
        for (QString w : words) {
            for (int k = 0; copy > 0 && k < 1 + copy % 2; ++k)
                w[rng.bounded(static_cast<int>(w.size()))] =
                    letters.at(rng.bounded(static_cast<int>(letters.size())));
            out += DataFile::encode(w) + "\r\n";
        }
    }
    return out;
}

// The main word the hard level picks on the delivered words: the one that
// makes the most of them.
QString richestMainWord(const QString &dataFolder)
{
    Dictionary dictionary;
    DictionaryFile::load(dictionary, dataFolder + QStringLiteral("/words.dat"));
    QString best;
    qsizetype most = -1;
    for (const QString &entry :
         DataFile::readItems(dataFolder + QStringLiteral("/mwords.dat")).items) {
        const qsizetype n = dictionary.countFits(entry.toUpper());
        if (n > most) {
            most = n;
            best = entry;
        }
    }
    return best;
}

struct Figures {
    Timing say;
    Timing yes;
    Timing finish;
    qsizetype finishWords = 0;
};

// A word of the main word's letters that `game`'s dictionary does not hold.
QString newWordOf(Game &game, const QString &mainWord, int seed)
{
    QRandomGenerator rng(static_cast<quint32>(seed));
    for (;;) {
        // Five of its letters, each used no more often than the main word
        // has it: a word that did not fit would be refused, and no Yes asked.
        QString letters = mainWord;
        for (qsizetype i = letters.size() - 1; i > 0; --i)
            std::swap(letters[i], letters[rng.bounded(static_cast<int>(i + 1))]);
        QString word = letters.left(5);
        std::sort(word.begin(), word.end());
        if (!game.dictionary().contains(word) && !game.state().usedWords.contains(word))
            return word;
    }
}

// The window in `folder`, a game on `mainWord`, "Закончить игру" clicked;
// `runs` times.
Figures measure(const QString &folder, const QString &mainWord, int runs)
{
    MainWindow main(folder);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "the window was never exposed\n");
    main.loadResult();
    auto *finishButton = main.findChild<QPushButton *>(QStringLiteral("Finish"));
    auto *sayButton = main.findChild<QPushButton *>(QStringLiteral("Say"));
    auto *yesButton = main.findChild<QPushButton *>(QStringLiteral("Yes"));
    auto *wordBox = main.findChild<QLineEdit *>(QStringLiteral("myword"));
    auto *playerList = main.findChild<QListWidget *>(QStringLiteral("List1"));
    auto *computerList = main.findChild<QListWidget *>(QStringLiteral("List2"));
    auto *banner = main.findChild<QLabel *>(QStringLiteral("MainWord"));
    // A word both dictionaries hold: the delivered words are among the million.
    const QString known = main.game().dictionary().fittingWords(mainWord.toUpper()).value(0);
    std::vector<double> finishMs, finishStops, sayMs, sayStops, yesMs, yesStops;
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        main.game().start(
            NewGameSettings{Level::Easy, Strength::Strong, QStringLiteral("0"), mainWord});
        QCoreApplication::processEvents();
        // Your word, and the computer's answer painted.
        wordBox->setText(known);
        const Timing said = timeAction(
            computerList, [&] { QTest::mouseClick(sayButton, Qt::LeftButton); },
            [&] { return computerList->count() > 0; });
        sayMs.push_back(said.ms);
        sayStops.push_back(said.longestStop);
        // A new word, stored with Yes, and shown in the player's list.
        wordBox->setText(newWordOf(main.game(), mainWord.toUpper(), run + 1));
        QTest::mouseClick(sayButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        const int before = playerList->count();
        const Timing yes = timeAction(
            playerList, [&] { QTest::mouseClick(yesButton, Qt::LeftButton); },
            [&] { return playerList->count() > before; });
        yesMs.push_back(yes.ms);
        yesStops.push_back(yes.longestStop);
        const Timing t = timeAction(
            banner, [&] { QTest::mouseClick(finishButton, Qt::LeftButton); },
            [&] { return !main.game().state().gameOn; });
        finishMs.push_back(t.ms);
        finishStops.push_back(t.longestStop);
        figures.finishWords = main.game().state().usedWords.count();
    }
    figures.finish = {median(finishMs), median(finishStops)};
    figures.say = {median(sayMs), median(sayStops)};
    figures.yes = {median(yesMs), median(yesStops)};
    return figures;
}

struct OpenFigures {
    Timing open;  // click to the window painted
    Timing shown; // click to the words in and painted
    qsizetype rows = 0;
};

// "Мои слова" opened `runs` times on a game of `play` whose delivered copies
// are in `delivered`.
OpenFigures measureMyWords(const QString &play, const QString &delivered, int runs)
{
    MainWindow main(GameFolders{play, delivered, false});
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "the window was never exposed\n");
    main.loadResult();
    auto *button = main.findChild<QPushButton *>(QStringLiteral("MyWords"));
    std::vector<double> openMs, openStops, shownMs, shownStops;
    OpenFigures figures;
    for (int run = 0; run < runs; ++run) {
        StopWatch stops;
        QElapsedTimer clock;
        stops.start();
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
        MyWordsWindow *window = main.myWordsWindow();
        const Timing open = timeAction(
            window, [] {}, [] { return true; });
        openMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        openStops.push_back(open.longestStop);
        auto *list = window->findChild<QWidget *>(QStringLiteral("Words"));
        timeAction(
            list, [] {}, [window] { return !window->isReading(); });
        shownMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        shownStops.push_back(stops.stop());
        figures.rows =
            window->findChild<QAbstractItemView *>(QStringLiteral("Words"))->model()->rowCount();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    figures.open = {median(openMs), median(openStops)};
    figures.shown = {median(shownMs), median(shownStops)};
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtWarningMsg || !text.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    const QString data = QStringLiteral(KRONSLOV_DATA_DIR);
    const QString mainWord = richestMainWord(data);
    const QStringList words = DataFile::readItems(data + QStringLiteral("/words.dat")).items;

    // Only the one main word, so that the hard level's counting in the
    // background, which a million words make long, stays out of the figures.
    QTemporaryDir delivered, large;
    for (QTemporaryDir *dir : {&delivered, &large}) {
        writeOrStop(dir->filePath(QStringLiteral("mwords.dat")),
                    DataFile::encode(mainWord) + "\r\n");
        QFile::copy(data + QStringLiteral("/records.dat"),
                    dir->filePath(QStringLiteral("records.dat")));
    }
    QFile::copy(data + QStringLiteral("/words.dat"),
                delivered.filePath(QStringLiteral("words.dat")));
    writeOrStop(large.filePath(QStringLiteral("words.dat")), largeWords(words, 23));

    std::printf("\nThe window's actions (offscreen; click to painted, medians; main word %s):\n",
                qPrintable(mainWord));
    const Figures small = measure(delivered.path(), mainWord, 7);
    const Figures big = measure(large.path(), mainWord, 3);
    std::printf("  %s %9lld / %lld words said\n",
                padded("\"Закончить игру\", 44 K / 1 M words").constData(),
                static_cast<long long>(small.finishWords), static_cast<long long>(big.finishWords));
    line("\"Закончить игру\", 44 K words: longest stop", small.finish.longestStop, "ms", 16);
    std::printf("  %s %9.2f ms\n", padded("\"Закончить игру\", 44 K words: in all").constData(),
                small.finish.ms);
    line("\"Закончить игру\", 1 M words: in all", big.finish.ms, "ms", 2000);
    line("\"Закончить игру\", 1 M words: longest stop", big.finish.longestStop, "ms", 50);
    // Beside what an earlier build measured on a quieter machine, by another
    // harness: these are figures, not targets of their own.
    const auto figure = [](const char *what, double ms, double before) {
        std::printf("  %s %9.2f ms  (earlier build: %g ms)\n", padded(what).constData(), ms,
                    before);
    };
    figure("your word to the answer painted, 44 K words", small.say.ms, 2.0);
    figure("your word to the answer painted, 1 M words", big.say.ms, 7.1);
    figure("Yes to the word painted, 44 K words", small.yes.ms, 2.8);
    figure("Yes to the word painted, 1 M words", big.yes.ms, 13);

    // "Мои слова" on a million words: all delivered (the play folder's
    // words.dat as delivered), and a million of the player's own beside the
    // delivered 44 K.
    QTemporaryDir bigDelivered, ownPlay;
    for (const QString &name : {QStringLiteral("words.dat"), QStringLiteral("mwords.dat")})
        QFile::copy(large.filePath(name), bigDelivered.filePath(name));
    QByteArray own = DataFile::encode(mainWord) + "\r\n";
    writeOrStop(ownPlay.filePath(QStringLiteral("mwords.dat")), own);
    QFile::copy(data + QStringLiteral("/records.dat"),
                ownPlay.filePath(QStringLiteral("records.dat")));
    QFile words44(data + QStringLiteral("/words.dat"));
    QByteArray ownWords = words44.open(QIODevice::ReadOnly) ? words44.readAll() : QByteArray();
    ownWords += largeWords(words, 23).mid(0);
    writeOrStop(ownPlay.filePath(QStringLiteral("words.dat")), ownWords);
    QTemporaryDir ownDelivered;
    QFile::copy(data + QStringLiteral("/words.dat"),
                ownDelivered.filePath(QStringLiteral("words.dat")));
    writeOrStop(ownDelivered.filePath(QStringLiteral("mwords.dat")), own);

    const OpenFigures allDelivered = measureMyWords(large.path(), bigDelivered.path(), 5);
    const OpenFigures allOwn = measureMyWords(ownPlay.path(), ownDelivered.path(), 3);
    for (const auto &[what, f] :
         {std::pair{"1 M delivered", allDelivered}, std::pair{"1 M own", allOwn}}) {
        const QByteArray opens =
            QStringLiteral("\"Мои слова\", %1: opens").arg(QLatin1String(what)).toUtf8();
        const QByteArray stop =
            QStringLiteral("\"Мои слова\", %1: longest stop").arg(QLatin1String(what)).toUtf8();
        const QByteArray shown =
            QStringLiteral("\"Мои слова\", %1: words shown").arg(QLatin1String(what)).toUtf8();
        line(opens.constData(), f.open.ms, "ms", 100);
        line(stop.constData(), f.shown.longestStop, "ms", 50);
        std::printf("  %s %9.2f ms  (%lld rows)\n", padded(shown.constData()).constData(),
                    f.shown.ms, static_cast<long long>(f.rows));
    }
    return 0;
}
