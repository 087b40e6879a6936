/*
 * Checks LetterFit::fits, which decides whether a word can be made from the letters of a main
 * word, against a table of expected answers. QTest runs the _data slot first, then the test slot
 * once for each row, handing the values over by column name. The rows cover repeated letters,
 * case, the main word itself, empty strings and characters other than Russian letters.
 */
#include "LetterFit.h"

#include <QTest>

class TestLetterFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fits_data()
    {
        // A plain literal streamed into a row arrives as a QString, so both text columns must have
        // that type, and each row must give its values in this column order.
        QTest::addColumn<QString>("mainWord");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("fits");

        QTest::newRow("блок from КОЛОБОК") << "КОЛОБОК"
                                           << "блок" << true;
        // колокол needs two Л and КОЛОБОК has one; its two К and three О would be enough.
        QTest::newRow("one Л too many") << "КОЛОБОК"
                                        << "колокол" << false;
        QTest::newRow("both К used") << "КОЛОБОК"
                                     << "клок" << true;
        QTest::newRow("one Т in ПОРТ") << "ПОРТ"
                                       << "торт" << false;
        QTest::newRow("no А in ПОРТ") << "ПОРТ"
                                      << "трап" << false;
        QTest::newRow("рот") << "ПОРТ"
                             << "рот" << true;
        QTest::newRow("топ") << "ПОРТ"
                             << "топ" << true;
        // Every letter is there, so only the rule against repeating the main word makes this
        // false.
        QTest::newRow("the main word itself") << "ПОРТ"
                                              << "порт" << false;
        QTest::newRow("the main word in capitals") << "ПОРТ"
                                                   << "ПОРТ" << false;
        QTest::newRow("the main word in mixed case") << "ПОРТ"
                                                     << "пОрТ" << false;
        QTest::newRow("an anagram is not the main word") << "КОТ"
                                                         << "ток" << true;
        QTest::newRow("lower-case main word") << "порт"
                                              << "РОТ" << true;
        QTest::newRow("empty word") << "КОТ"
                                    << "" << true;
        // Here the empty word equals the main word, so it is refused, unlike in the row with КОТ.
        QTest::newRow("both empty") << ""
                                    << "" << false;
        // котик also needs a second К and an И, so its letters alone rule it out.
        QTest::newRow("longer than the main word") << "КОТ"
                                                   << "котик" << false;
        QTest::newRow("ё is its own letter") << "ЁЖИК"
                                             << "ёж" << true;
        QTest::newRow("е does not stand for ё") << "ЁЖИК"
                                                << "еж" << false;
        QTest::newRow("a blank is matched like a letter") << "КОТ ПЁС"
                                                          << "кот " << true;
        QTest::newRow("a blank the main word lacks") << "КОТПЁС"
                                                     << " кот" << false;
        QTest::newRow("hyphen") << "ЧАЙ-КОФЕ"
                                << "фей-" << true;
        QTest::newRow("latin letters") << "Stone"
                                       << "notes" << true;
    }

    void fits()
    {
        QFETCH(QString, mainWord);
        QFETCH(QString, word);
        QFETCH(bool, fits);
        // The local bool hides the slot of the same name, so the function needs its qualifier.
        QCOMPARE(LetterFit::fits(mainWord, word), fits);
    }
};

QTEST_GUILESS_MAIN(TestLetterFit)
#include "tst_letterfit.moc"
