// kronslov-subwords WORD [DICTIONARY]
// Prints the dictionary's words that can be made from the letters of WORD, one
// per line, with the game's own dictionary and fit test. The dictionary is the
// game's words.dat (Windows-1251) or any UTF-8 file with one word per line.
#include "Dictionary.h"
#include "UsedWordList.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kronslov-subwords WORD [DICTIONARY]\n");
        return 2;
    }
    const QString word = QString::fromLocal8Bit(argv[1]);
    const QString path = argc == 3 ? QString::fromLocal8Bit(argv[2])
                                   : QStringLiteral(KRONSLOV_DATA_DIR "/words.dat");
    Dictionary dictionary;
    const Dictionary::LoadResult loaded = dictionary.load(path);
    if (!loaded.ok) {
        std::fprintf(stderr, "kronslov-subwords: %s\n", loaded.error.toLocal8Bit().constData());
        return 1;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    // In the computer's scan order, longest words first, each word once.
    UsedWordList printed;
    QByteArray text;
    for (const QString &fit : dictionary.fittingWords(word)) {
        if (printed.contains(fit))
            continue;
        printed.append(fit);
        text += fit.toUtf8() + '\n';
    }
    return out.write(text) == text.size() ? 0 : 1;
}
