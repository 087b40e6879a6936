// The letter index at the edge of its 16-bit ids: a dictionary that uses
// every UTF-16 code unit there is, as a crafted UTF-8 words.dat can. The
// counts and searches must still give the plain algorithm's answers.
#include "Dictionary.h"
#include "LetterFit.h"
#include "ReferenceAlgorithms.h"
#include "UsedWordList.h"

#include <QTest>

class TestLetterIndexLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCodeUnitInTheDictionary()
    {
        Dictionary dictionary;
        Reference::Dictionary reference;
        // 30 units to a word, from U+0000 to U+FFFF, then the usual words.
        QString word;
        for (int unit = 0; unit <= 0xFFFF; ++unit) {
            word += QChar(char16_t(unit));
            if (word.size() == 30 || unit == 0xFFFF) {
                QVERIFY(dictionary.addToTable(word));
                reference.add(word);
                word.clear();
            }
        }
        for (const QString &w : {QStringLiteral("рот"), QStringLiteral("топ"),
                                 QStringLiteral("ПОРТ"), QStringLiteral("торт")}) {
            QVERIFY(dictionary.addToTable(w));
            reference.add(w);
        }
        const QString blockStart = [] {
            QString s;
            for (int unit = 30 * 666; unit < 30 * 667; ++unit) // one stored word
                s += QChar(char16_t(unit));
            return s;
        }();
        for (const QString &mainWord :
             {QStringLiteral("порт"), QStringLiteral("ПОРТ№"), QStringLiteral("😀рот"), blockStart,
              blockStart + QStringLiteral("x")}) {
            QCOMPARE(dictionary.countFits(mainWord), Reference::countFits(reference, mainWord));
            QCOMPARE(dictionary.findLongestUnsaid(mainWord, 30, UsedWordList()),
                     Reference::findLongestUnsaid(reference, mainWord, 30, {}));
        }
        QCOMPARE(dictionary.countFits(blockStart + QStringLiteral("x")), qsizetype(1));
    }
};

QTEST_GUILESS_MAIN(TestLetterIndexLimits)
#include "tst_letter_index_limits.moc"
