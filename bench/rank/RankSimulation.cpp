// Simulated players against the computer, to set and check the rank ladder:
// games on main words drawn from mwords.dat, the computer choosing as the
// game does (the strong one the longest word left, the weak one under a
// random cap, five tries), a player who knows the first K words of words.dat
// (the file runs from the commonest word down) and thinks of each with a
// chance, saying them in a random order and passing when none is left. The
// game ends at a pass the computer cannot answer. Prints, for each kind of
// player and computer, the median share of the possible points, who won how
// often, and how the games fall on the ladder.
//
// kronslov-rank-sim [DATA_FOLDER] [GAMES]
#include "DataFile.h"
#include "Dictionary.h"
#include "GameRank.h"
#include "UsedWordList.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Player {
    const char *name;
    int vocabulary; // knows the first `vocabulary` words of the file
    double recall;  // the chance of thinking of a word it knows
};

struct Outcome {
    qsizetype player = 0;
    qsizetype computer = 0;
    qsizetype possible = 0;
};

QString computerWord(const Dictionary &dictionary, const QString &mainWord, bool weak,
                     const UsedWordList &used, QRandomGenerator &random)
{
    const qsizetype length = mainWord.size();
    for (int attempt = 0; attempt < (weak ? 5 : 1); ++attempt) {
        int cap = int(std::min<qsizetype>(length, Dictionary::MaxLength));
        if (weak) {
            const double third = std::trunc(double(length) / 3.0);
            cap = int(std::min(std::nearbyint(random.generateDouble() * third + 2.0),
                               double(Dictionary::MaxLength)));
        }
        const QString word = dictionary.findLongestUnsaid(mainWord, cap, used);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

Outcome play(const Dictionary &dictionary, const QHash<QString, int> &rankInFile,
             const QString &mainWord, const Player &player, bool weak, QRandomGenerator &random)
{
    Outcome outcome;
    QStringList fitting = dictionary.fittingWords(mainWord);
    fitting.removeDuplicates();
    for (const QString &w : fitting)
        outcome.possible += w.size();
    QStringList thought;
    for (const QString &w : fitting) {
        if (rankInFile.value(w, INT_MAX) < player.vocabulary &&
            random.generateDouble() < player.recall)
            thought << w;
    }
    std::shuffle(thought.begin(), thought.end(), random);
    UsedWordList used;
    for (;;) {
        QString word;
        while (!thought.isEmpty() && word.isEmpty()) {
            const QString next = thought.takeLast();
            if (!used.contains(next))
                word = next;
        }
        if (!word.isEmpty()) {
            used.append(word);
            outcome.player += word.size();
        }
        const QString answer = computerWord(dictionary, mainWord, weak, used, random);
        if (answer.isEmpty()) {
            if (word.isEmpty())
                return outcome; // a pass the computer cannot answer
            continue;
        }
        used.append(answer);
        outcome.computer += answer.size();
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KRONSLOV_DATA_DIR);
    const int games = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    Dictionary dictionary;
    const QString wordsPath = QDir(folder).filePath(QStringLiteral("words.dat"));
    const Dictionary::LoadResult loaded = dictionary.load(
        [&wordsPath](const auto &each, const auto &sized) {
            return DataFile::readItems(wordsPath, each, DataFile::kWordListLine, sized);
        },
        QStringLiteral("words.dat"));
    if (!loaded.ok) {
        std::fprintf(stderr, "no words.dat in %s\n", qPrintable(folder));
        return 1;
    }
    const QStringList fileOrder =
        DataFile::readItems(QDir(folder).filePath(QStringLiteral("words.dat"))).items;
    QHash<QString, int> rankInFile;
    for (int i = int(fileOrder.size()) - 1; i >= 0; --i)
        rankInFile.insert(fileOrder[i], i);
    const QStringList mainWords =
        DataFile::readItems(QDir(folder).filePath(QStringLiteral("mwords.dat"))).items;

    // The first is set by the games of new players watched at the board
    // (14 : 432, 19 : 177, 13 : 269 and 36 : 134): a few short words a game.
    const Player players[] = {
        {"new: 5,000 words, thinks of 1 in 15", 5000, 0.067},
        {"casual: 8,000 words, 1 in 6", 8000, 0.167},
        {"regular: 15,000 words, 1 in 3", 15000, 0.33},
        {"keen: 25,000 words, 1 in 2", 25000, 0.5},
        {"expert: 44,000 words, 2 in 3", 44000, 0.67},
    };
    std::printf("%d games a row on main words drawn from mwords.dat (seed 31)\n", games);
    std::printf("%-40s %-7s %8s %6s  ranks", "player", "against", "median", "wins");
    for (const GameRank::Step &s : GameRank::ladder())
        std::printf(" %s", qPrintable(s.name));
    std::printf("\n");
    for (const Player &player : players) {
        for (const bool weak : {false, true}) {
            QRandomGenerator random(31);
            std::vector<double> shares;
            std::vector<int> ranks(GameRank::ladder().size(), 0);
            int wins = 0;
            for (int g = 0; g < games; ++g) {
                const QString mainWord = mainWords[random.bounded(int(mainWords.size()))].toLower();
                const Outcome o = play(dictionary, rankInFile, mainWord, player, weak, random);
                shares.push_back(o.possible ? 100.0 * double(o.player) / double(o.possible) : 0);
                ++ranks[GameRank::indexOf(o.player, o.possible)];
                wins += o.player > o.computer;
            }
            std::printf("%-40s %-7s %7.1f%% %5d%% ", player.name, weak ? "weak" : "strong",
                        median(shares), 100 * wins / games);
            for (const int n : ranks)
                std::printf(" %3d%%", 100 * n / games);
            std::printf("\n");
        }
    }
    return 0;
}
