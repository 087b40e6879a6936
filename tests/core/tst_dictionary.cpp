/*
 * Checks how Dictionary loads words.dat into buckets by word length, looks words up in them and
 * picks the computer's word. The file lives in memory: store() sets its bytes, load() hands the
 * dictionary a reader for it, and stored() gives the bytes back. Adding a word takes two separate
 * steps, append() for the file and addToTable() for the loaded table, and the tests check them
 * apart and together. The encoding settled at load is the one that append() writes in.
 */
#include "DataFile.h"
#include "Dictionary.h"
#include "MemoryFiles.h"
#include "UsedWordList.h"

#include <QTest>

// QTest runs all the slots on one object, so m_files keeps what an earlier test stored. A test
// that loads from it must call store() or loaded() first.
class TestDictionary : public QObject
{
    Q_OBJECT

    // words.dat as the game reads and appends to it (tst_gamefiles holds
    // these to the bytes of the folder's files).
    MemoryFiles m_files;
    void store(const QByteArray &bytes) { m_files.setBytes(QStringLiteral("words.dat"), bytes); }
    QByteArray stored() const { return m_files.bytes(QStringLiteral("words.dat")); }
    // The dictionary does not open the file itself: it calls this reader with two callbacks, and
    // readWords gets both. The files are a parameter so that a test can load from a set other than
    // m_files.
    static Dictionary::LoadResult load(Dictionary &d, const MemoryFiles &files)
    {
        return d.load(
            [&files](const auto &each, const auto &sized) { return files.readWords(each, sized); },
            QStringLiteral("words.dat"));
    }
    Dictionary::LoadResult load(Dictionary &d) const { return load(d, m_files); }
    // Writes to the stored file alone. The dictionary just supplies the encoding, so the new word
    // is not put into its table here.
    DataFile::WriteResult append(Dictionary &d, const QString &text)
    {
        return m_files.appendWord(text, d.fileEncoding());
    }

    Dictionary loaded(const QString &content)
    {
        store(DataFile::encode(content));
        Dictionary d;
        const Dictionary::LoadResult r = load(d);
        // On failure QVERIFY does a bare return, which would not compile in a function that
        // returns a Dictionary. The lambda takes that return: the failure is recorded, and the
        // caller still gets the dictionary.
        [&] { QVERIFY(r.ok); }();
        return d;
    }

private Q_SLOTS:
    void emptyFileGivesEmptyBuckets()
    {
        const Dictionary d = loaded(QString());
        // An empty file still loads, and every length in the range answers 0.
        for (int length = Dictionary::MinLength; length <= Dictionary::MaxLength; ++length)
            QCOMPARE(d.wordCount(length), 0);
        QVERIFY(!d.contains(QStringLiteral("кот")));
        QVERIFY(d.findLongestUnsaid(QStringLiteral("КОТ"), 3, UsedWordList()).isEmpty());
    }

    // A file the game can play with but that holds nothing, or holds lines
    // it could not read, is told of once, at load.
    void emptyOrDamagedFileIsReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<qsizetype>("words");
        const QByteArray utf8 = QStringLiteral("кот\nток\nрот\nпорт\n").toUtf8();
        // An empty dictionary is a warning and not an error: the test expects ok to be true in all
        // of these rows.
        QTest::newRow("0 bytes") << QByteArray() << QStringLiteral("словарь пуст") << qsizetype(0);
        QTest::newRow("blank lines only")
            << QByteArray("\r\n  \r\n") << QStringLiteral("словарь пуст") << qsizetype(0);
        // The bad line costs only itself; the four good words are still loaded.
        QTest::newRow("UTF-8, one line with a bad byte")
            << utf8 + "\xE3\xEE\xE4\n"
            << QStringLiteral("В words.dat 1 строка не прочитана") << qsizetype(4);
        // The four good words are stored twice and duplicates count, hence 8. The three bad lines
        // add nothing.
        QTest::newRow("UTF-8, three bad lines")
            << utf8 + utf8 + "\xE3\xEE\n\xEE\xE4\n\xE4\xE3\n"
            << QStringLiteral("В words.dat 3 строки не прочитаны") << qsizetype(8);
        QTest::newRow("a clean file") << utf8 << QString() << qsizetype(4);
    }
    void emptyOrDamagedFileIsReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, warning);
        QFETCH(qsizetype, words);
        store(bytes);
        Dictionary d;
        const Dictionary::LoadResult r = load(d);
        QVERIFY(r.ok);
        QCOMPARE(d.totalCount(), words);
        // contains() is true for an empty string, so a clean file needs the exact comparison to
        // prove that there is no warning.
        if (warning.isEmpty())
            QCOMPARE(r.warning, QString());
        else
            QVERIFY2(r.warning.contains(warning), qPrintable(r.warning));
        // Known words stay known: the file is not read as Windows-1251.
        if (words > 0)
            QVERIFY(d.contains(QStringLiteral("порт")));
    }

    // The count of unread lines agrees with its noun, verb and pronoun.
    void linesNotReadAgree_data()
    {
        QTest::addColumn<qsizetype>("lines");
        QTest::addColumn<QString>("text");
        const QString tail = QStringLiteral(" есть байты, которые не читаются как текст UTF-8.");
        const QString one = QStringLiteral("ней");
        const QString many = QStringLiteral("них");
        // Each row is named after its number; the cast matches the argument to the %lld format.
        const auto row = [&tail](qsizetype n, const QString &count, const QString &pronoun) {
            QTest::addRow("%lld", static_cast<long long>(n))
                << n
                << QStringLiteral("В words.dat ") + count + QStringLiteral(": в ") + pronoun + tail;
        };
        row(1, QStringLiteral("1 строка не прочитана"), one);
        row(2, QStringLiteral("2 строки не прочитаны"), many);
        row(5, QStringLiteral("5 строк не прочитано"), many);
        row(11, QStringLiteral("11 строк не прочитано"), many);
        // The last digit decides, so 21 takes the singular forms of 1, and 22 below those of 2.
        row(21, QStringLiteral("21 строка не прочитана"), one);
        row(22, QStringLiteral("22 строки не прочитаны"), many);
        // Endings in 11 to 14 override the last digit: 112 ends in 2 but takes "строк", as 11
        // does.
        row(112, QStringLiteral("112 строк не прочитано"), many);
    }
    void linesNotReadAgree()
    {
        QFETCH(qsizetype, lines);
        QFETCH(QString, text);
        QCOMPARE(Dictionary::linesNotRead(QStringLiteral("words.dat"), lines), text);
    }

    // The encoding is the one decided at load: a word stored in a damaged
    // UTF-8 file goes in as UTF-8, and the file reads back the same.
    void appendKeepsTheEncodingOfTheLoad()
    {
        const QByteArray damaged = QStringLiteral("кот\nток\n").toUtf8() + "\xE3\xEE\xE4\n";
        store(damaged);
        Dictionary d;
        QVERIFY(load(d).ok);
        QVERIFY(append(d, QStringLiteral("пёс")).ok);
        QVERIFY(append(d, QStringLiteral("ёж")).ok);
        // The old bytes stay as they were, the unreadable line included. The new words end in CR
        // LF although the lines before them end in a bare LF.
        QCOMPARE(stored(), damaged + QStringLiteral("пёс\r\nёж\r\n").toUtf8());
        Dictionary next;
        QVERIFY(load(next).ok);
        QVERIFY(next.contains(QStringLiteral("пёс")) && next.contains(QStringLiteral("ёж")));
        QVERIFY(next.contains(QStringLiteral("кот")));
    }

    void bucketsKeepArrivalOrderAndDuplicates()
    {
        const Dictionary d = loaded(QStringLiteral("кот\r\nток\r\nкит,слон\r\nкот\r\n\"ёж\"\r\n"));
        // The four are кот, ток, кит and кот again: a repeated word takes a slot of its own.
        QCOMPARE(d.wordCount(3), 4);
        // The first argument is the place in the bucket, counted from 1, and the second is the
        // word length.
        QCOMPARE(d.words(1, 3), QStringLiteral("кот"));
        QCOMPARE(d.words(2, 3), QStringLiteral("ток"));
        QCOMPARE(d.words(3, 3), QStringLiteral("кит"));
        QCOMPARE(d.words(4, 3), QStringLiteral("кот"));
        QCOMPARE(d.wordCount(4), 1); // the comma split "слон" into its own bucket
        QCOMPARE(d.words(1, 4), QStringLiteral("слон"));
        QCOMPARE(d.words(1, 2), QStringLiteral("ёж")); // quotes removed
    }

    void lookupIsExactAndCaseSensitive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("stored") << "кот" << true;
        QTest::newRow("other case") << "Кот" << false;
        QTest::newRow("stored in capitals") << "СЛОН" << true;
        QTest::newRow("capitals typed lower") << "слон" << false;
        QTest::newRow("blank after") << "кот " << false;
        QTest::newRow("blank before") << " кот" << false;
        QTest::newRow("absent") << "пёс" << false;
        // The longest bucket holds 30 letters; a text of 31 must give false and not reach past the
        // buckets.
        QTest::newRow("too long for a bucket") << QString(31, QChar(u'а')) << false;
        QTest::newRow("empty") << "" << false;
    }

    void lookupIsExactAndCaseSensitive()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        // One word is stored in small letters and one in capitals, so that folding the case in
        // either direction would show.
        const Dictionary d = loaded(QStringLiteral("кот\r\nСЛОН\r\n"));
        QCOMPARE(d.contains(text), found);
    }

    void itemsWithoutABucketAreSkipped()
    {
        const QString longWord(31, QChar(u'я'));
        // Five items: "а" is too short, the second is blank, and the 31 letters are too long,
        // which makes 3 skipped. кот and the 30 letters stay; the last one is read though no line
        // break follows it.
        store(DataFile::encode(QStringLiteral("а\r\n\r\nкот\r\n") + longWord +
                               QStringLiteral("\r\n") + QString(30, QChar(u'я'))));
        Dictionary d;
        const Dictionary::LoadResult r = load(d);
        QVERIFY(r.ok);
        QCOMPARE(r.skipped, 3);
        QCOMPARE(d.totalCount(), 2);
        QCOMPARE(d.wordCount(30), 1);
    }

    void bucketsGrowPastAThousand()
    {
        QString content;
        // The number is padded to four digits, so с0000 to с1499 all have five characters and land
        // in one bucket.
        for (int i = 0; i < 1500; ++i)
            content += QStringLiteral("с%1\r\n").arg(i, 4, 10, QChar(u'0'));
        const Dictionary d = loaded(content);
        QCOMPARE(d.wordCount(5), 1500);
        QCOMPARE(d.words(1500, 5), QStringLiteral("с1499"));
        QVERIFY(d.contains(QStringLiteral("с1499")));
    }

    void missingFileIsReported()
    {
        // A set of its own, since m_files may still hold the words.dat of an earlier test.
        const MemoryFiles empty;
        Dictionary d;
        const Dictionary::LoadResult r = load(d, empty);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("words.dat"));
        QCOMPARE(d.totalCount(), 0);
    }

    void addedWordIsFoundAtOnceAndStoredOnItsOwnLine()
    {
        // The file ends without a line break. The append has to add one first, or the new word
        // would run on as "токпёс".
        store(DataFile::encode(QStringLiteral("кот\r\nток")));
        Dictionary d;
        QVERIFY(load(d).ok);
        QVERIFY(append(d, QStringLiteral("пёс")).ok);
        // The append above changed the file alone; this call is what makes the loaded dictionary
        // find the word.
        QVERIFY(d.addToTable(QStringLiteral("пёс")));
        QVERIFY(d.contains(QStringLiteral("пёс")));
        QCOMPARE(d.words(3, 3), QStringLiteral("пёс"));
        QCOMPARE(stored(), DataFile::encode(QStringLiteral("кот\r\nток\r\nпёс\r\n")));

        // A fresh load shows that the word was really stored and does not just sit in the first
        // dictionary's table.
        Dictionary next;
        QVERIFY(load(next).ok);
        QVERIFY(next.contains(QStringLiteral("пёс")));
    }

    void addToEmptyBucketFillsSlotOne()
    {
        Dictionary d = loaded(QStringLiteral("кот\r\n"));
        QVERIFY(d.addToTable(QStringLiteral("слон")));
        QCOMPARE(d.wordCount(4), 1);
        QCOMPARE(d.words(1, 4), QStringLiteral("слон"));
        QVERIFY(d.addToTable(QStringLiteral("слон")));
        QCOMPARE(d.wordCount(4), 2); // no test for a word already present
    }

    void addRefusesLengthsWithoutABucket()
    {
        Dictionary d;
        // Lengths 1 and 31 lie just outside the buckets of 2 to 30. The call returns false and the
        // table stays empty.
        QVERIFY(!d.addToTable(QStringLiteral("я")));
        QVERIFY(!d.addToTable(QString(31, QChar(u'я'))));
        QCOMPARE(d.totalCount(), 0);
    }

    void computerScanOrder()
    {
        // All six words can be made from the letters of КРОТ. The main word is in capitals and the
        // entries are not, so the fit ignores case, unlike contains().
        const Dictionary d = loaded(QStringLiteral("ор\r\nток\r\nкот\r\nрот\r\nкорт\r\nтрок\r\n"));
        UsedWordList used;
        // Longest first, and within a length the first in the bucket.
        QCOMPARE(d.findLongestUnsaid(QStringLiteral("КРОТ"), 4, used), QStringLiteral("корт"));
        used.append(QStringLiteral("корт"));
        // The second argument limits the length. With корт said, the search goes on to the next
        // word of four letters before it turns to shorter ones.
        QCOMPARE(d.findLongestUnsaid(QStringLiteral("КРОТ"), 4, used), QStringLiteral("трок"));
        QCOMPARE(d.findLongestUnsaid(QStringLiteral("КРОТ"), 3, used), QStringLiteral("ток"));
        used.append(QStringLiteral("ток"));
        // Words already said are compared exactly, while the fit to the main word is not.
        used.append(QStringLiteral("Кот")); // another text: кот stays unsaid
        QCOMPARE(d.findLongestUnsaid(QStringLiteral("КРОТ"), 3, used), QStringLiteral("кот"));
        // No word is as short as one letter, so the result is empty.
        QVERIFY(d.findLongestUnsaid(QStringLiteral("КРОТ"), 1, used).isEmpty());
        // A limit beyond the longest bucket is allowed: the search still starts from the longest
        // word that fits, and корт is already said.
        QCOMPARE(d.findLongestUnsaid(QStringLiteral("КРОТ"), 99, used), QStringLiteral("трок"));
        // Said words count here too: the call takes no list of them, so all six are found.
        QCOMPARE(d.countFits(QStringLiteral("КРОТ")), 6);
        // The entry корт is the main word itself, whatever its case, and drops out: 6 - 1 = 5.
        QCOMPARE(d.countFits(QStringLiteral("КОРТ")), 5); // never itself
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
