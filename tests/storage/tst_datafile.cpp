/*
 * Tests how DataFile turns the bytes of a comma-separated text file into items and adds a line at
 * its end. Bytes first get an encoding (ASCII, UTF-8 or Windows-1251), then are cut into items at
 * commas and line ends; an append has to fit the encoding and the last line it finds. Tables of
 * rows drive the checks on encoding, parsing, what can be held and appending, and Qt Test runs the
 * matching slot once per row. Tests that touch the disk make a temporary folder of their own, so
 * they share no state and may run in any order.
 */
#include "DataFile.h"
#include "FixtureFiles.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns a literal into Windows-1251 bytes. Rows of pure ASCII or UTF-8 build their bytes another
// way, so a row shows by its call which encoding it is about.
QByteArray cp1251(const QString &text)
{
    return DataFile::encode(text);
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data", wherever the two stand in the
// class. The names given to QFETCH must match the columns added there, and a row must fill the
// columns in their order and with their exact types, which is why counts are written as
// qsizetype(0).
class TestDataFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Valid UTF-8 is UTF-8; mostly valid UTF-8 stays UTF-8 with its bad lines
    // counted (and left out), never read as Windows-1251; anything else with
    // high bytes is Windows-1251.
    void encodingIsDecidedHonestly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<qsizetype>("badLines");
        QTest::addColumn<QStringList>("items");
        const QByteArray utf8 = QStringLiteral("кот\r\nгод\r\nпорт\r\n").toUtf8();
        // The encoding column is an int, so each row converts its enum value here and the test
        // converts the decided one before comparing.
        const auto e = [](DataFile::Encoding x) { return int(x); };
        QTest::newRow("ASCII") << QByteArray("cat\r\ndog\r\n") << e(DataFile::Encoding::Ascii)
                               << qsizetype(0) << QStringList{"cat", "dog"};
        QTest::newRow("UTF-8") << utf8 << e(DataFile::Encoding::Utf8) << qsizetype(0)
                               << QStringList{"кот", "год", "порт"};
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF") + utf8 << e(DataFile::Encoding::Utf8) << qsizetype(0)
            << QStringList{"кот", "год", "порт"};
        QTest::newRow("Windows-1251")
            << DataFile::encode(QStringLiteral("кот\r\nгод\r\n"))
            << e(DataFile::Encoding::Windows1251) << qsizetype(0) << QStringList{"кот", "год"};
        // E3 opens a three-byte UTF-8 character, but EE cannot continue one, so this line is
        // invalid. One bad line against four good ones leaves the file UTF-8.
        QTest::newRow("UTF-8, one bad byte in a line")
            << utf8 + "\xE3\xEE\xE4\r\n" + QStringLiteral("торт\r\n").toUtf8()
            << e(DataFile::Encoding::Utf8) << qsizetype(1)
            << QStringList{"кот", "год", "порт", "торт"};
        // Two of the three lines are bad here, so a majority of good lines is not what keeps this
        // UTF-8: the mark at the start is.
        QTest::newRow("UTF-8 with its mark, mostly bad")
            << QByteArray("\xEF\xBB\xBF\xE3\xEE\r\n\xE4\xE3\r\n") +
                   QStringLiteral("кот\r\n").toUtf8()
            << e(DataFile::Encoding::Utf8) << qsizetype(2) << QStringList{"кот"};
        // Only the file's start drops a mark: a later line's U+FEFF is its
        // text, whether the lines before it are kept or left out.
        QTest::newRow("UTF-8 with its mark, a bad line, then a line that starts with U+FEFF")
            << QByteArray("\xEF\xBB\xBF\xE3\xEE\r\n\xEF\xBB\xBF") +
                   QStringLiteral("кот\r\n").toUtf8()
            << e(DataFile::Encoding::Utf8) << qsizetype(1)
            << QStringList{QStringLiteral("\uFEFFкот")};
        QTest::newRow("UTF-8 with its mark, a good line, a bad line, then U+FEFF")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("год\r\n").toUtf8() +
                   "\xE3\xEE\r\n\xEF\xBB\xBF" + QStringLiteral("кот\r\n").toUtf8()
            << e(DataFile::Encoding::Utf8) << qsizetype(1)
            << QStringList{QStringLiteral("год"), QStringLiteral("\uFEFFкот")};
        // D0 is the first half of a two-byte character with nothing after it. A cut at the very
        // end is not counted as a bad line: the count stays 1, for E3 EE, and the cut character is
        // kept as U+FFFD.
        QTest::newRow("UTF-8 with its mark, a bad line, then a character cut at the end")
            << QByteArray("\xEF\xBB\xBF\xE3\xEE\r\n") + QStringLiteral("кот\r\n").toUtf8() + "\xD0"
            << e(DataFile::Encoding::Utf8) << qsizetype(1)
            << QStringList{QStringLiteral("кот"), QStringLiteral("\uFFFD")};
        // ВЁ is C2 A8 in Windows-1251, which is also valid UTF-8. The other two lines are not, so
        // one lucky line must not tip the whole file over to UTF-8.
        QTest::newRow("Windows-1251 with one line that reads as UTF-8")
            << DataFile::encode(QStringLiteral("кот\r\nгод\r\nВЁ\r\n"))
            << e(DataFile::Encoding::Windows1251) << qsizetype(0)
            << QStringList{"кот", "год", "ВЁ"};
    }
    // A line far longer than any word (damage, or a file made to stop the
    // game) is left out of a word list's read whole, and an append reads no
    // more than the file's end, however long its last line.
    void longLinesAreSkipped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.dat"));
        // Three megabytes of one high byte, used twice: once between two words with a line end,
        // and once as the last line without one.
        const QByteArray longLine(qsizetype{3} * 1024 * 1024, '\xE0');
        const QByteArray lines = DataFile::encode(QStringLiteral("кот\r\n")) + longLine + "\r\n" +
                                 DataFile::encode(QStringLiteral("ток\r\n"));
        writeAll(path, lines + longLine);
        const DataFile::FileBytes capped = DataFile::readFile(path, DataFile::kWordListLine);
        QCOMPARE(capped.longLines, 2);
        // Only the text of a long line goes; its line end stays. The middle one leaves an empty
        // line between кот and ток, while the last one has no line end and leaves nothing, yet
        // both are counted.
        QCOMPARE(capped.bytes, DataFile::encode(QStringLiteral("кот\r\n\r\nток\r\n")));
        const DataFile::ReadResult read = DataFile::readItems(path, DataFile::kWordListLine);
        QVERIFY(read.ok);
        // The empty item marks the place of the long line, so the items after it keep their
        // positions.
        QCOMPARE(read.items, (QStringList{"кот", "", "ток"}));
        // A line of exactly the limit is kept.
        writeAll(path, QByteArray(DataFile::kWordListLine, 'a') + "\r\n");
        QCOMPARE(DataFile::readFile(path, DataFile::kWordListLine).longLines, 0);

        writeAll(path, lines + longLine);
        DataFile::Encoding encoding = DataFile::Encoding::Windows1251;
        QVERIFY(DataFile::appendLine(path, QStringLiteral("рот"), encoding).ok);
        QCOMPARE(readAll(path), lines + longLine + DataFile::encode(QStringLiteral("\r\nрот\r\n")));
        // The append had to end the long last line before adding its own. That line now has a line
        // end, so it shows up as a second empty item, which was not there in the read above.
        QCOMPARE(DataFile::readItems(path, DataFile::kWordListLine).items,
                 (QStringList{"кот", "", "ток", "", "рот"}));
    }

    // Lines of every length around the limit, many of them across the
    // reader's block boundaries: each is kept whole, or left out whole with
    // its line end kept, exactly as a line-by-line reading would.
    void cappedReadingAcrossBlocks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.dat"));
        const qsizetype limit = DataFile::kWordListLine;
        QByteArray file;
        QByteArray expected;
        qsizetype longLines = 0;
        // Keeps adding lines until the file passes 600 KiB, so that line starts and ends fall at
        // many different offsets.
        for (qsizetype i = 0; file.size() < qsizetype{600} * 1024; ++i) {
            // Lengths run from 0 to limit + 299, so both empty lines and lines just over the limit
            // turn up.
            const qsizetype length = (i * 1733) % (limit + 300);
            const QByteArray line(length, char('a' + i % 26));
            // The order of the three line ends matters. A lone CR is followed by a line ending in
            // CR LF, never by one ending in a lone LF: with an empty or left-out line between
            // them, CR and LF would merge into one line end and the expected bytes would be
            // ambiguous.
            const QByteArray end = i % 3 == 0 ? "\r\n" : (i % 3 == 1 ? "\n" : "\r");
            file += line + end;
            expected += (length <= limit ? line : QByteArray()) + end;
            longLines += length > limit ? 1 : 0;
        }
        // Guards the test itself: if the limit changed so that hardly any line went over it, the
        // comparison below would prove little.
        QVERIFY(longLines > 10);
        writeAll(path, file);
        const DataFile::FileBytes capped = DataFile::readFile(path, limit);
        QCOMPARE(capped.longLines, longLines);
        QVERIFY(capped.bytes == expected);
    }

    // Runs each row through decideEncoding and through forEachItem, which must agree on the number
    // of bad lines.
    void encodingIsDecidedHonestly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(qsizetype, badLines);
        QFETCH(QStringList, items);
        const DataFile::Decided decided = DataFile::decideEncoding(bytes);
        QCOMPARE(int(decided.encoding), encoding);
        QCOMPARE(decided.badLines, badLines);
        QStringList read;
        QCOMPARE(
            DataFile::forEachItem(bytes, [&read](QStringView item) { read << item.toString(); })
                .badLines,
            badLines);
        // Empty items are dropped before comparing, so a row lists just the text that survived,
        // and this test does not settle whether a bad line leaves an empty item behind.
        read.removeAll(QString());
        QCOMPARE(read, items);
    }

    // Each row is a whole file and the items it must give, in order. Commas and line ends both
    // close an item, so the result is one flat list that does not show where lines ended.
    void parseItems_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");

        QTest::newRow("one per line") << cp1251("кот\r\nпёс\r\n") << QStringList{"кот", "пёс"};
        QTest::newRow("no final line end") << cp1251("кот\r\nпёс") << QStringList{"кот", "пёс"};
        QTest::newRow("comma splits a line")
            << cp1251("кот,слон\r\n") << QStringList{"кот", "слон"};
        QTest::newRow("leading blanks skipped")
            << cp1251("   кот,  слон\r\n") << QStringList{"кот", "слон"};
        QTest::newRow("trailing blanks dropped") << cp1251("кот  \r\n") << QStringList{"кот"};
        QTest::newRow("quoted item keeps its comma")
            << cp1251("\"кот, слон\",мышь\r\n") << QStringList{"кот, слон", "мышь"};
        QTest::newRow("quoted item keeps its blanks")
            << cp1251("\" кот \"\r\n") << QStringList{" кот "};
        QTest::newRow("text after the closing quote is dropped")
            << cp1251("\"кот\"ик,мышь\r\n") << QStringList{"кот", "мышь"};
        // The line end wins over an open quote, so a missing quote spoils one line at most and
        // мышь is still an item of its own.
        QTest::newRow("unclosed quote ends at the line end")
            << cp1251("\"кот\r\nмышь\r\n") << QStringList{"кот", "мышь"};
        QTest::newRow("empty line is an empty item")
            << cp1251("кот\r\n\r\nмышь\r\n") << QStringList{"кот", "", "мышь"};
        // The first line has three commas and so four items, the last two empty. Dropping an empty
        // field would shift the fields of the lines after it.
        QTest::newRow("empty fields of a record line")
            << cp1251("1,0,,\r\n2,5,СЛОВО,Имя\r\n")
            << QStringList{"1", "0", "", "", "2", "5", "СЛОВО", "Имя"};
        // A comma promises one more item even when the file stops right there, so there are four
        // items with or without a line end. A final line end, by contrast, adds no empty item.
        QTest::newRow("trailing comma at the very end")
            << cp1251("1,0,,") << QStringList{"1", "0", "", ""};
        QTest::newRow("LF only") << QByteArray("ab\ncd\n") << QStringList{"ab", "cd"};
        QTest::newRow("CR only") << QByteArray("ab\rcd\r") << QStringList{"ab", "cd"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8 file")
            << QString("кот\r\nёж\r\n").toUtf8() << QStringList{"кот", "ёж"};
        QTest::newRow("UTF-8 with BOM")
            << QByteArray("\xEF\xBB\xBF") + QString("кот\n").toUtf8() << QStringList{"кот"};

        // Items are cut from a Windows-1251 file's bytes: every byte that
        // splits none reads as Qt's decoder reads it in a whole text.
        QByteArray everyByte;
        QStringList everyItem;
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            // These six bytes split, quote or trim items, so they are left out and 250 remain, NUL
            // among them. The letters around the byte keep it inside the item, and a lone high
            // byte between ASCII letters is never valid UTF-8.
            if (QByteArrayView(" \t,\"\r\n").contains(char(b)))
                continue;
            const QByteArray item = QByteArray("a") + char(b) + "b";
            everyByte += item + "\r\n";
            everyItem << decoder.decode(item);
        }
        QTest::newRow("every byte of Windows-1251") << everyByte << everyItem;
        // The limit on line length applies only where a caller passes it. parseItems gets none
        // here, so an item three times that long comes back whole.
        const QString longItem(3 * DataFile::kWordListLine, QChar(u'ж'));
        QTest::newRow("an item longer than a word list's line")
            << cp1251(QStringLiteral("кот,") + longItem + QStringLiteral("\r\nток"))
            << QStringList{"кот", longItem, "ток"};
    }

    void parseItems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        QCOMPARE(DataFile::parseItems(bytes), items);
    }

    // The sample holds №, which is neither Latin nor Cyrillic but still has a single byte in
    // Windows-1251.
    void windows1251RoundTrip()
    {
        const QString text = QStringLiteral("Ёжик в тумане, №1");
        const QByteArray bytes = DataFile::encode(text);
        QCOMPARE(bytes.size(), text.size());                     // one byte per character
        // Without the cast a signed char would hold A8 as -88 and never equal 168.
        QCOMPARE(static_cast<unsigned char>(bytes.at(0)), 0xA8); // Ё
        QCOMPARE(DataFile::decode(bytes), text);
    }

    void canEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("cyrillic") << QStringLiteral("Съешь ещё") << true;
        QTest::newRow("latin") << QStringLiteral("word 42") << true;
        QTest::newRow("emoji") << QStringLiteral("кот😀") << false;
        QTest::newRow("greek") << QStringLiteral("λόγος") << false;
        QTest::newRow("cjk") << QStringLiteral("字") << false;
    }

    // One character outside Windows-1251 is enough to refuse the whole text, as in кот followed by
    // an emoji.
    void canEncode()
    {
        QFETCH(QString, text);
        QFETCH(bool, encodable);
        QCOMPARE(DataFile::canEncode(text), encodable);
    }

    // Text can be held if, written bare as a line, it would read back as one identical item. The
    // refusals mirror the parsing rules: a comma splits, a leading quote is taken as an opening
    // one, outer blanks are trimmed and a line break ends the item.
    void canHoldItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holdable");
        QTest::newRow("word") << QStringLiteral("кот") << true;
        QTest::newRow("inner blank") << QStringLiteral("кот в сапогах") << true;
        QTest::newRow("comma") << QStringLiteral("кот,пёс") << false;
        QTest::newRow("leading quote") << QStringLiteral("\"кот") << false;
        // A quote only opens a quoted item at its start, so one inside the word is plain text.
        QTest::newRow("inner quote") << QStringLiteral("ко\"т") << true;
        QTest::newRow("leading blank") << QStringLiteral(" кот") << false;
        QTest::newRow("trailing blank") << QStringLiteral("кот ") << false;
        QTest::newRow("line break") << QStringLiteral("ко\nт") << false;
        QTest::newRow("emoji") << QStringLiteral("😀😀") << false;
        QTest::newRow("empty line reads back empty") << QString() << true;
    }

    void canHoldItem()
    {
        QFETCH(QString, text);
        QFETCH(bool, holdable);
        QCOMPARE(DataFile::canHoldItem(text), holdable);
    }

    // A failed read must say so through ok and name the file, since an empty list alone would look
    // the same as an empty file.
    void readMissingFileReportsIt()
    {
        QTemporaryDir dir;
        const DataFile::ReadResult r = DataFile::readItems(dir.filePath("words.dat"));
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("words.dat"));
        QVERIFY(r.items.isEmpty());
    }

    // The bytes already there must stay as they are. Only an unterminated last line gets a line
    // end first; without it кот and мышь would run together into one word.
    void append_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("terminated file") << cp1251("кот\r\n") << cp1251("кот\r\nмышь\r\n");
        QTest::newRow("last line unterminated") << cp1251("кот") << cp1251("кот\r\nмышь\r\n");
        // The new line ends in CR LF even here, and the old LF is not rewritten, so a file may end
        // up with mixed line ends.
        QTest::newRow("LF file") << cp1251("кот\n") << cp1251("кот\nмышь\r\n");
        QTest::newRow("empty file") << QByteArray() << cp1251("мышь\r\n");
        QTest::newRow("UTF-8 file stays UTF-8")
            << QString("кот\n").toUtf8() << QString("кот\nмышь\r\n").toUtf8();
        // Reading drops both marks, so the file holds no line to end.
        QTest::newRow("two byte order marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + QString("мышь\r\n").toUtf8();
    }

    void append()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("words.dat");
        writeAll(path, before);
        // No encoding is passed, so the append has to find it from the file: the same word goes in
        // as Windows-1251 in some rows and as UTF-8 in others.
        const DataFile::WriteResult r = DataFile::appendLine(path, QStringLiteral("мышь"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readAll(path), after);
    }

    // A missing file is created rather than reported, unlike on reading, and starts directly with
    // the word, with no line end before it.
    void appendCreatesMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("mwords.dat");
        QVERIFY(DataFile::appendLine(path, QStringLiteral("колобок")).ok);
        QCOMPARE(readAll(path), cp1251("колобок\r\n"));
    }

    void appendRefusesWhatWindows1251CannotHold()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("words.dat");
        writeAll(path, cp1251("кот\r\n"));
        const DataFile::WriteResult r = DataFile::appendLine(path, QStringLiteral("кот😀"));
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("words.dat"));
        // A refusal must come before anything is written: no part of the word and no stray line
        // end may be left in the file.
        QCOMPARE(readAll(path), cp1251("кот\r\n"));
    }

    // A folder in the file's place makes the write fail whatever rights the user has, so this
    // holds for root too.
    void appendToDirectoryFails()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("words.dat"));
        const DataFile::WriteResult r =
            DataFile::appendLine(dir.filePath("words.dat"), QStringLiteral("кот"));
        QVERIFY(!r.ok);
        QVERIFY(r.error.startsWith(QStringLiteral("Не удалось записать файл words.dat")));
    }

    // In Windows-1251, Л and ё are the bytes CB B8, which are also the UTF-8
    // of one other letter. Added to a file of plain ASCII they would make it
    // read as UTF-8 and come back as that letter; they go in UTF-8 instead.
    void asciiFileKeepsAWordThatLooksLikeUtf8_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("Latin words") << QByteArray("kot\r\nport\r\n");
    }

    void asciiFileKeepsAWordThatLooksLikeUtf8()
    {
        QFETCH(QByteArray, before);
        const QString word = QStringLiteral("Лё");
        // Checks the premise: if these bytes did not pass for UTF-8, the test would succeed
        // without touching the case it is for.
        QVERIFY(DataFile::looksLikeUtf8(DataFile::encode(word) + "\r\n"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.dat"));
        writeAll(path, before);
        QVERIFY(DataFile::appendLine(path, word).ok);
        // Лё goes in as D0 9B D1 91 instead of CB B8. The ASCII lines before it are the same bytes
        // in either encoding, so they need no conversion.
        QCOMPARE(readAll(path), before + word.toUtf8() + "\r\n");
        QCOMPARE(DataFile::readItems(path).items.last(), word);
        // The file is UTF-8 from now on, and stays readable as such.
        QVERIFY(DataFile::appendLine(path, QStringLiteral("кот")).ok);
        // Compares the last two items only, so that one check fits both rows: with the Latin words
        // the list has four items and the comparison starts at the third.
        QCOMPARE(DataFile::readItems(path).items.mid(DataFile::readItems(path).items.size() - 2),
                 (QStringList{word, QStringLiteral("кот")}));
    }
};

// Supplies a main without a GUI application, so no display is needed. The .moc include has to
// follow the class, because a Q_OBJECT class defined in a .cpp file gets its generated code that
// way.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
