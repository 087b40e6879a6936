#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class Dictionary;

// Who said a word in a game.
enum class Speaker {
    Nobody,
    Player,
    Computer,
};

struct SaidWord {
    QString text;
    Speaker speaker = Speaker::Nobody;
};

// What the main word of a game could make, and who said what: the words the
// dictionary holds that fit the main word, found by the same fit test the
// computer uses, together with every word said in the game.
struct GameReview {
    struct Tally {
        qsizetype words = 0;
        qsizetype points = 0; // one per letter
    };

    bool started = false; // false before the first game of the run
    bool over = false;    // the game has ended, or was left for a new one
    QString mainWord;
    // Longest first; within a length the dictionary's order, then words said
    // that the dictionary no longer holds. Each text once.
    QList<SaidWord> words;
    Tally player;
    Tally computer;
    Tally unsaid;
    int hints = 0; // "Подсказка" taken in the game (GameResult::hints)

    // `said` in the order said; `over` as the game stands.
    static GameReview build(const Dictionary &dictionary, const QString &mainWord,
                            const QList<SaidWord> &said, bool over);

    // The number of unsaid words of each length, longest first.
    QList<std::pair<int, qsizetype>> unsaidByLength() const;
    // The unsaid words of the greatest length among them, in list order.
    QStringList longestUnsaid() const;

    // During a game: how many words are left, per length, without naming one.
    QString remainingText() const;
    // After a game: the words and points of each side and what was left.
    QString summaryText() const;
    // After a game: the longest words nobody said.
    QString longestUnsaidText() const;

    // "1 буква", "3 буквы", "11 букв": a length as the texts give it.
    static QString letterCount(qsizetype n);
};
