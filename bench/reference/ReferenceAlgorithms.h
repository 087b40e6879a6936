#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The game's algorithms in their plain form: a copy and an upper-case
// conversion per test, a walk over every word, a walk over the used words.
// They exist to measure the game's indexed forms against, and to prove that
// both give the same answers; the game never uses them. The hard level's
// choice also comes with the copies left out (`hardLevelChoiceNoCopies`), so
// that a gain is not read off the literal form's copies alone.
namespace Reference {

bool CanMakeWord(const QString &mainWord, const QString &word);

struct Dictionary {
    std::array<QStringList, 31> Words; // index = length 2..30
    void load(const QString &path);
    void add(const QString &word);
};

// The computer's scan from `cap` down to 2 with a linear used-word walk.
QString findLongestUnsaid(const Dictionary &dictionary, const QString &mainWord, int cap,
                          const QStringList &usedWords);

// The number of dictionary words that fit, lengths 2..30, every word tested.
qsizetype countFits(const Dictionary &dictionary, const QString &mainWord);

// The hard level's choice: the 1-based number of the first entry with the
// strictly greatest count, 1 when every count is 0. Reads the file itself.
int hardLevelChoice(const Dictionary &dictionary, const QString &mwordsPath);

// The same two walks over every word, each test the game's own count-table
// fit test (LetterFit::fits), which makes no copy: no index, trie or cache.
qsizetype countFitsNoCopies(const Dictionary &dictionary, const QString &mainWord);
int hardLevelChoiceNoCopies(const Dictionary &dictionary, const QString &mwordsPath);

} // namespace Reference
