// kronslov-subwords WORD [DICTIONARY]
// Prints the dictionary's words that can be made from the letters of WORD, one
// per line, in file order and each once, with the game's own file reader and
// fit test. The dictionary is the game's words.dat (Windows-1251) or any UTF-8
// file with one word per line.
#include "DataFile.h"
#include "Dictionary.h"
#include "LetterFit.h"

#include <QFile>
#include <QSet>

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
    const DataFile::ReadResult read = DataFile::readItems(path);
    if (!read.ok) {
        std::fprintf(stderr, "kronslov-subwords: %s\n", read.error.toLocal8Bit().constData());
        return 1;
    }
    // One query needs no index: the plain fit test over the items is quicker
    // than building one.
    QSet<QString> printed;
    QByteArray text;
    for (const QString &item : read.items) {
        if (Dictionary::isStorableLength(item.size()) && LetterFit::fits(word, item) &&
            !printed.contains(item)) {
            printed.insert(item);
            text += item.toUtf8() + '\n';
        }
    }
    return std::fwrite(text.constData(), 1, text.size(), stdout) == std::size_t(text.size()) ? 0
                                                                                             : 1;
}
