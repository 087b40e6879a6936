#pragma once

#include "DataFile.h"
#include "Dictionary.h"
#include "DictionaryFile.h"
#include "ReferenceAlgorithms.h"

#include <QFile>
#include <QStringList>
#include <QTest>

// The delivered lists, read once by the game's dictionary and once by the
// plain one, for the tests that hold the two against each other.
struct DeliveredData {
    QString wordsPath = QStringLiteral(KRONSLOV_DATA_DIR "/words.dat");
    QString mwordsPath = QStringLiteral(KRONSLOV_DATA_DIR "/mwords.dat");
    Dictionary production;
    Reference::Dictionary reference;
    QStringList mainWords;

    // Fails the calling test when a list is missing or unreadable.
    void load()
    {
        if (!QFile::exists(wordsPath) || !QFile::exists(mwordsPath))
            QFAIL("the delivered words.dat and mwords.dat are missing");
        QVERIFY(DictionaryFile::load(production, wordsPath).ok);
        reference.load(wordsPath);
        mainWords = DataFile::readItems(mwordsPath).items;
    }
};
