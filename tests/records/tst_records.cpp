/*
 * Tests the records board from raw bytes to the sorted view, using real files in temporary
 * folders. Helpers build Windows-1251 boards line by line. A test writes one as records.dat, runs
 * RecordsFile or HonourBoard on it, and compares the resulting bytes, entries or rows. Entering a
 * record goes through a RecordingDisplay, which supplies scripted names and keeps the prompts,
 * messages and honour board calls for checking. Failures are provoked with permissions, a process
 * limit or replaced system calls, and there the old board must survive byte for byte. Tests share
 * no files, so they do not depend on their order.
 */
#include "DataFile.h"
#include "FaultStubs.h"
#include "FixtureFiles.h"
#include "HonourBoard.h"
#include "RecordingDisplay.h"
#include "RecordsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The prompt and the title are compared in full by nameIsAskedOnceThenTheBoardShown, so a change
// of wording in the program has to be repeated here.
const QString kPrompt =
    QStringLiteral("УРА! Ваш результат достоен занесения в таблицу рекордов! Введите ваше имя: ");
const QString kTitle = QStringLiteral("Введение имени");

// Uses the program's own encoder, so a character it cannot represent turns into a question mark
// here as well.
QByteArray cp1251(const QString &text)
{
    return DataFile::encode(text);
}

// The file as the program writes it: every line in Windows-1251, ended by CR LF.
QByteArray fileOf(const QStringList &lines)
{
    // An empty list gives zero bytes, not a lone line end. The empty file case of stepA depends on
    // that.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += cp1251(line) + "\r\n";
    return bytes;
}

// Ten (or as many as given) lines of one level, each with its own word and name.
QStringList levelLines(int level, const QList<int> &margins)
{
    // The margin is the only part that is not unique within a level's lines: level 2 with margins
    // {-5, -5} gives "2,-5,СЛОВО2_0,Игрок 2.0" and "2,-5,СЛОВО2_1,Игрок 2.1". Equal margins can
    // therefore still be told apart by word and name.
    QStringList lines;
    for (qsizetype i = 0; i < margins.size(); ++i)
        lines << QStringLiteral("%1,%2,СЛОВО%1_%3,Игрок %1.%3").arg(level).arg(margins[i]).arg(i);
    return lines;
}

// The rows of a level are contiguous here, so level L starts at index (L - 1) * 10. The tests rely
// on this when they replace index 0, 10 or 20 for the first row of level 1, 2 or 3.
QStringList deliveredLines()
{
    QStringList lines;
    for (int level = 1; level <= 3; ++level) {
        for (int i = 0; i < 10; ++i)
            lines << QStringLiteral("%1,0,,").arg(level);
    }
    return lines;
}

// The lines followed by the delivered empty rows that each level lacks, as
// the record step writes them back.
QStringList padded(const QStringList &lines)
{
    // Missing rows go to the very end in level order, not next to their level. With three lines of
    // level 1 and two of level 2, the seven added level 1 rows take indexes 5 to 11, the eight of
    // level 2 take 12 to 19, and level 3 starts at 20.
    QStringList all = lines;
    for (int level = 1; level <= 3; ++level) {
        const QString prefix = QStringLiteral("%1,").arg(level);
        qsizetype rows = 0;
        // Rows are counted by their leading text, so the lines passed in must already be in
        // written form, with no blank or quote before the level.
        for (const QString &line : lines)
            rows += line.startsWith(prefix) ? 1 : 0;
        // A level with ten rows or more gets nothing added, and its surplus rows stay in the
        // result.
        for (; rows < 10; ++rows)
            all << prefix + QStringLiteral("0,,");
    }
    return all;
}

// No temporary board is left, under the old fixed name or a game's own.
bool noTempBoard(const QString &folder)
{
    // The pattern needs a dot and more text after records1.dat, so the plain name is tested
    // separately. That test asks for a file, which lets a folder called records1.dat pass, while a
    // link to an ordinary file still counts as left behind.
    return QDir(folder)
               .entryList({QStringLiteral("records1.dat.*")}, QDir::AllEntries | QDir::Hidden)
               .isEmpty() &&
           !QFileInfo(QDir(folder).filePath(QStringLiteral("records1.dat"))).isFile();
}

// Four strings per entry in file order. Plain string lists let QCOMPARE report the first index
// that differs, where a list of structs would need its own comparison and printing.
QStringList flatten(const QList<RecordEntry> &entries)
{
    QStringList fields;
    for (const RecordEntry &e : entries)
        fields << e.level << e.margin << e.word << e.name;
    return fields;
}

// Column 0 is the margin, 1 the word, and any other number gives the name. Rows come in the order
// the board currently holds them.
QStringList rowsColumn(const HonourBoard &board, int column)
{
    QStringList texts;
    for (const HonourBoard::Row &row : board.rows())
        texts << (column == 0 ? row.margin : column == 1 ? row.word : row.name);
    return texts;
}

// Root is not held back by permission bits, so tests that take rights away would see the operation
// succeed and must be skipped.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills the rows,
// and its partner then runs once per row. A failed QCOMPARE or QVERIFY returns from the slot at
// once, so state that outlives a test has to be restored before the checks.
class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the rule for turning a field into a number: an optional single minus, then
    // digits up to the first other character. Without digits the value is 0, never an error.
    void fieldValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "12" << 12;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("text after the number") << "5 очков" << 5;
        QTest::newRow("decimal point ends the number") << "5.9" << 5;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("minus alone") << "-" << 0;
        QTest::newRow("minus zero") << "-0" << 0;
        // Only one minus may precede the digits. The second one ends the number before it begins,
        // so the result is 0 and not 3 or -3.
        QTest::newRow("double minus") << "--3" << 0;
        QTest::newRow("plus sign is not a number") << "+3" << 0;
        // Values beyond the int range stop at the nearest limit instead of wrapping, so an
        // absurdly large margin cannot turn negative and sink to the bottom of its level.
        QTest::newRow("huge saturates") << "99999999999999999999" << INT_MAX;
        QTest::newRow("huge negative saturates") << "-99999999999999999999" << INT_MIN;
        // The lowest int is a valid value, not an overflow. Its magnitude 2147483648 does not fit
        // in an int, so collecting the digits as a positive int and negating afterwards would go
        // wrong here.
        QTest::newRow("int min") << "-2147483648" << INT_MIN;
    }

    void fieldValue()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QCOMPARE(RecordsFile::fieldValue(field), value);
    }

    // Fields are read as one stream and grouped by four: level, margin, word, name. The expected
    // lists are flat for the same reason, and their length is four times the number of entries.
    void readGroupsFourItems_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("well-formed") << fileOf({"1,5,КОТ,Вася", "2,-3,СЛОН,"})
                                     << QStringList{"1", "5", "КОТ", "Вася", "2", "-3", "СЛОН", ""};
        // A file that stops in the middle of its last line still yields that entry, with the
        // missing items as empty strings. Here only the name is missing, in the next case the word
        // as well.
        QTest::newRow("short last line")
            << cp1251("1,5,КОТ,Вася\r\n3,4,СЛОН")
            << QStringList{"1", "5", "КОТ", "Вася", "3", "4", "СЛОН", ""};
        QTest::newRow("last line of two items")
            << cp1251("1,5,КОТ,Вася\r\n3,4")
            << QStringList{"1", "5", "КОТ", "Вася", "3", "4", "", ""};
        // Five blank lines follow, more than the four items of one entry, and still no empty entry
        // may come out of them.
        QTest::newRow("blank lines at the end are no entry")
            << cp1251("1,0,,\r\n\r\n\r\n\r\n\r\n\r\n") << QStringList{"1", "0", "", ""};
        QTest::newRow("quoted name keeps its comma")
            << fileOf({"1,5,КОТ,\"Петров, Иван\"", "2,0,,"})
            << QStringList{"1", "5", "КОТ", "Петров, Иван", "2", "0", "", ""};
        // Blanks beside an unquoted field are dropped. This is why encodeField has to put quotes
        // around a name that begins or ends with a blank.
        QTest::newRow("blanks around fields")
            << cp1251("  1, 5 ,  КОТ  ,Вася  \r\n") << QStringList{"1", "5", "КОТ", "Вася"};
        // The encoding is recognised from the bytes, as the call gets no hint about it. The row
        // also ends its line with LF alone.
        QTest::newRow("UTF-8 file")
            << QStringLiteral("1,5,ЁЖ,Маша\n").toUtf8() << QStringList{"1", "5", "ЁЖ", "Маша"};
        // An empty file is a successful read with no entries. It must not be confused with a
        // missing file, which yields the thirty delivered rows.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void readGroupsFourItems()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, fields);
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), bytes);
        const RecordsFile::ReadResult r = RecordsFile::readBoard(dir.filePath("records.dat"));
        QCOMPARE(r.status, RecordsFile::ReadResult::Status::Read);
        QCOMPARE(flatten(r.entries), fields);
    }

    // The caller gets a usable board without a file, and only the status tells that nothing was
    // read. The rows are compared as written lines, so entryLine is checked along with them.
    void readMissingFileGivesTheDeliveredBoard()
    {
        QTemporaryDir dir;
        const RecordsFile::ReadResult r = RecordsFile::readBoard(dir.filePath("records.dat"));
        QCOMPARE(r.status, RecordsFile::ReadResult::Status::Missing);
        QCOMPARE(r.entries.size(), 30);
        QStringList lines;
        for (const RecordEntry &e : r.entries)
            lines << RecordsFile::entryLine(e);
        QCOMPARE(lines, deliveredLines());
    }

    // A folder in the place of the file makes reading fail even for root. The thirty default
    // entries are returned here too, so a caller that writes must look at the status first, or it
    // would replace a board it could not read.
    void readUnreadableFileSaysWhy()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("records.dat"));
        const RecordsFile::ReadResult r = RecordsFile::readBoard(dir.filePath("records.dat"));
        QCOMPARE(r.status, RecordsFile::ReadResult::Status::Unreadable);
        QVERIFY2(r.error.contains("records.dat") && r.error.contains("папка"), qPrintable(r.error));
        QCOMPARE(r.entries.size(), 30);
    }

    void deliveredFile()
    {
        // The board shipped in data/ is what a missing file stands for.
        const QString path = QStringLiteral(KRONSLOV_DATA_DIR "/records.dat");
        // Compares the raw bytes as well as the parsed entries, so the shipped file must keep its
        // CR LF ends and carry nothing extra, not even a final blank line.
        QCOMPARE(readAll(path), fileOf(deliveredLines()));
        QCOMPARE(flatten(RecordsFile::read(path)), flatten(RecordsFile::defaultBoard()));
    }

    // Each row gives the typed name, the field as written and the name as read back. Quotes are
    // added only for a comma or for a blank at either end. A straight quote is kept only inside a
    // field that neither starts with one nor needs enclosing quotes; otherwise all of them become
    // ”.
    void encodeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("plain") << "Вася"
                               << "Вася"
                               << "Вася";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("inner blank") << "Вася Пупкин"
                                     << "Вася Пупкин"
                                     << "Вася Пупкин";
        QTest::newRow("inner quotes need nothing") << "Иван \"Гроза\""
                                                   << "Иван \"Гроза\""
                                                   << "Иван \"Гроза\"";
        QTest::newRow("comma") << "Петров, Иван"
                               << "\"Петров, Иван\""
                               << "Петров, Иван";
        QTest::newRow("only a comma") << ","
                                      << "\",\""
                                      << ",";
        // Both straight quotes change, not just the first. The field has no comma and no outer
        // blank, so it is written without enclosing quotes.
        QTest::newRow("leading quote") << "\"Гроза\" Иван"
                                       << "”Гроза” Иван"
                                       << "”Гроза” Иван";
        QTest::newRow("only a quote") << "\""
                                      << "”"
                                      << "”";
        QTest::newRow("leading quote and comma") << "\"Гроза\", царь"
                                                 << "\"”Гроза”, царь\""
                                                 << "”Гроза”, царь";
        // The same inner quotes that stayed untouched without a comma are replaced here, because
        // the comma forces enclosing quotes and a straight quote inside them would clash with the
        // closing one.
        QTest::newRow("comma and quotes") << "Иван \"Гроза\", царь"
                                          << "\"Иван ”Гроза”, царь\""
                                          << "Иван ”Гроза”, царь";
        QTest::newRow("leading blank") << " Вася"
                                       << "\" Вася\""
                                       << " Вася";
        QTest::newRow("trailing blank") << "Вася "
                                        << "\"Вася \""
                                        << "Вася ";
        QTest::newRow("leading tab") << "\tВася"
                                     << "\"\tВася\""
                                     << "\tВася";
        QTest::newRow("only blanks") << "   "
                                     << "\"   \""
                                     << "   ";
        // The pair counts as one line break and gives one blank, not two. A break left in the name
        // would split the record over two lines of the file.
        QTest::newRow("CR LF") << "Вася\r\nПупкин"
                               << "Вася Пупкин"
                               << "Вася Пупкин";
        QTest::newRow("LF") << "Вася\nПупкин"
                            << "Вася Пупкин"
                            << "Вася Пупкин";
        QTest::newRow("CR") << "Вася\rПупкин"
                            << "Вася Пупкин"
                            << "Вася Пупкин";
        // Replacing comes before the decision about quotes: the final LF turns into a blank, and
        // that blank is now at the end, so the field needs quotes to keep it.
        QTest::newRow("line break at the end") << "Вася\n"
                                               << "\"Вася \""
                                               << "Вася ";
        QTest::newRow("outside Windows-1251") << "Ли 李"
                                              << "Ли ?"
                                              << "Ли ?";
        // Each of these characters takes two UTF-16 units in a QString. Replacing unit by unit
        // would give four question marks instead of two.
        QTest::newRow("one ? per character, surrogates too") << "Вася😀😀"
                                                             << "Вася??"
                                                             << "Вася??";
        // Windows-1251 has й but no combining breve. The name must be composed before it is
        // encoded, or the result would be и followed by a question mark.
        QTest::newRow("combining breve composes") << "Андреи\u0306"
                                                  << "Андрей"
                                                  << "Андрей";
        QTest::newRow("Windows-1251 punctuation kept") << "№1 «Ёж»"
                                                       << "№1 «Ёж»"
                                                       << "№1 «Ёж»";
    }

    void encodeField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, readBack);
        QCOMPARE(RecordsFile::encodeField(typed), written);
        // Read back in a line of its own, followed by a line it must not disturb.
        const RecordEntry entry{"1", "5", "КОТ", typed};
        const QByteArray bytes = cp1251(RecordsFile::entryLine(entry)) + "\r\n2,0,,\r\n";
        QCOMPARE(DataFile::parseItems(bytes),
                 (QStringList{"1", "5", "КОТ", readBack, "2", "0", "", ""}));
        // Encoding what was read gives the same field, so rewrites keep it.
        QCOMPARE(RecordsFile::encodeField(readBack), written);
    }

    // The target is an index into the padded lines, so it may point at a row that the file did not
    // contain. With target -1 the file must stay exactly as it was, and the written text is
    // unused.
    void stepA_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("target"); // the line replaced, -1 for none
        QTest::addColumn<QString>("written");

        const QStringList board = levelLines(1, {9, 5, 5, 7, 10, 11, 12, 13, 14, 15}) +
                                  levelLines(2, {-5, -5, -5, -5, -5, -5, -5, -5, -5, -5}) +
                                  levelLines(3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        // The lowest margin of level 1 is 5, at indexes 1 and 2. The new 6 beats it, and of the
        // two equal rows the earlier one is replaced.
        QTest::newRow("first of two equal lowest margins")
            << board << 1 << 6 << 1 << "1,6,КОТ,Вася";
        // The new margin must be strictly greater than the lowest. With 5 against 5 nothing is
        // written and no name is asked.
        QTest::newRow("equal margin does not qualify") << board << 1 << 5 << -1 << "";
        // A margin of 4 would beat the -5 rows of level 2, but the game was on level 1, where the
        // lowest is 5.
        QTest::newRow("lowest of other levels does not count") << board << 1 << 4 << -1 << "";
        // Level 2 starts at index 10 and its lowest margin, -8, first appears as its third row, so
        // the target is 10 + 2 = 12. A negative result qualifies as long as it beats the lowest,
        // and -2 does.
        QTest::newRow("lost game enters the board")
            << levelLines(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) +
                   levelLines(2, {-3, 0, -8, 4, -8, 2, 1, 1, 1, 1})
            << 2 << -2 << 12 << "2,-2,КОТ,Вася";
        QTest::newRow("draw written as 0")
            << levelLines(3, {4, 2, 7, -1, 3, 3, 3, 3, 3, 3}) << 3 << 0 << 3 << "3,0,КОТ,Вася";
        QTest::newRow("positive margin plain")
            << deliveredLines() << 2 << 125 << 10 << "2,125,КОТ,Вася";
        // Missing rows are the delivered empty ones, written after the rows there are.
        QTest::newRow("level with no lines") << levelLines(1, {0, 0, 0}) + levelLines(2, {0, 0})
                                             << 3 << 100 << 20 << "3,100,КОТ,Вася";
        // All thirty rows are supplied by the padding, so the first row of level 1 is index 0 and
        // the file grows from nothing to a full board.
        QTest::newRow("empty file") << QStringList{} << 1 << 100 << 0 << "1,100,КОТ,Вася";
        // Level 1 is full of fours, so 5 replaces its first row. Levels 2 and 3 are filled up in
        // the same rewrite although the record does not concern them.
        QTest::newRow("cut file") << levelLines(1, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}) +
                                         levelLines(2, {4, 4, 4})
                                  << 1 << 5 << 0 << "1,5,КОТ,Вася";
        // The three stored rows of level 2 hold 4 and would not yield to a 2, but the supplied
        // rows hold 0. The first of those follows the 13 existing lines, hence index 13.
        QTest::newRow("cut file, a delivered row of the level")
            << levelLines(1, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}) + levelLines(2, {4, 4, 4}) << 2 << 2
            << 13 << "2,2,КОТ,Вася";
        QStringList interleaved;
        for (int i = 0; i < 10; ++i) {
            interleaved << QStringLiteral("3,%1,Т%2,").arg(i == 6 ? -4 : i).arg(i)
                        << QStringLiteral("1,-9,Л%1,").arg(i) << QStringLiteral("2,-9,С%1,").arg(i);
        }
        QTest::newRow("levels interleaved") << interleaved << 3 << -1 << 18 << "3,-1,КОТ,Вася";
        QStringList fieldText = levelLines(1, {3, 3, 3, 3, 3, 3, 3, 3, 3});
        // The inserted line brings level 1 to ten rows. Its margin reads as 0, the lowest among
        // the threes, so a 1 replaces it at index 4.
        fieldText.insert(4, "1,нет,СЛОН,Петя");
        QTest::newRow("a margin that is no number counts as 0")
            << fieldText << 1 << 1 << 4 << "1,1,КОТ,Вася";
        // Only the first ten rows of a level compete. Their lowest is 5, so a 3 fails even though
        // the eleventh row holds -100.
        QTest::newRow("an eleventh line of a level is never replaced")
            << levelLines(1, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -100}) << 1 << 3 << -1 << "";
        QTest::newRow("the lowest of the first ten is")
            << levelLines(1, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -100}) << 1 << 6 << 0
            << "1,6,КОТ,Вася";
    }

    // Checks the file and the display together: a qualifying result means one prompt and one
    // honour board, any other result means neither. No message may appear in either case.
    void stepA()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, level);
        QFETCH(int, margin);
        QFETCH(int, target);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        writeAll(path, fileOf(lines));
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");

        RecordsFile::enterRecord(dir.path(), display, level, margin, QStringLiteral("КОТ"));

        // Padding is part of the rewrite, so it is expected only when a record is entered. Without
        // one, even a cut file keeps its missing rows.
        QStringList expected = target >= 0 ? padded(lines) : lines;
        if (target >= 0)
            expected[target] = written;
        // Every other line keeps its bytes.
        QCOMPARE(readAll(path), fileOf(expected));
        QCOMPARE(display.prompts.size(), target >= 0 ? 1 : 0);
        QCOMPARE(display.honourBoardShown, target >= 0 ? 1 : 0);
        QCOMPARE(display.messages, QStringList{});
        QVERIFY(noTempBoard(dir.path()));
    }

    void nameIsAskedOnceThenTheBoardShown()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(deliveredLines()));
        RecordingDisplay display;
        // The second answer would be taken only if the name were asked again. The log of exactly
        // two entries proves that this does not happen and that the board is shown after the name.
        display.inputs << QStringLiteral("Вася") << QStringLiteral("лишнее");
        RecordsFile::enterRecord(dir.path(), display, 1, 3, QStringLiteral("КОТ"));
        QCOMPARE(display.prompts, QStringList{kPrompt});
        QCOMPARE(display.promptTitles, QStringList{kTitle});
        QCOMPARE(display.log.size(), 2);
        QVERIFY(display.log[0].startsWith(QStringLiteral("name asked ")));
        QCOMPARE(display.log[1], QStringLiteral("honour board shown"));
    }

    void cancelledNameEndsTheLineWithTheComma()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(deliveredLines()));
        RecordingDisplay display; // no scripted answer: the box is cancelled
        RecordsFile::enterRecord(dir.path(), display, 3, 7, QStringLiteral("МАТЕМАТИКА"));
        // Cancelling does not discard the result. The row is stored with an empty name, and the
        // honour board is shown as usual.
        QStringList expected = deliveredLines();
        expected[20] = QStringLiteral("3,7,МАТЕМАТИКА,");
        QCOMPARE(readAll(dir.filePath("records.dat")), fileOf(expected));
        QCOMPARE(display.prompts.size(), 1);
        QCOMPARE(display.honourBoardShown, 1);
    }

    void thirtyLinesAfterRepeatedUpdates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        writeAll(path, fileOf(deliveredLines()));
        // Indexed by level, so slot 0 stays empty. Each level receives 15 of the 45 results: the
        // first ten use up its delivered rows, and the other five must push out its lowest
        // entries.
        QList<int> entered[4];
        for (int k = 0; k < 45; ++k) {
            const int level = 1 + k % 3;
            const int margin = k + 1; // beats everything stored so far
            RecordingDisplay display;
            // The comma forces quotes, so every later rewrite has to read and write the quoted
            // names again without changing them or adding fields.
            display.inputs << QStringLiteral("Игрок, №%1").arg(k);
            RecordsFile::enterRecord(dir.path(), display, level, margin, QStringLiteral("СЛОВО"));
            QCOMPARE(display.honourBoardShown, 1);
            entered[level] << margin;

            const QByteArray bytes = readAll(path);
            QCOMPARE(bytes.count("\r\n"), 30);
            QVERIFY(bytes.endsWith("\r\n"));
            const QList<RecordEntry> entries = RecordsFile::read(path);
            QCOMPARE(entries.size(), 30);
            int perLevel[4] = {};
            // A level outside the range is clamped into an existing slot rather than indexing past
            // the array. It then upsets the counts below: a 0 shows up in slot 0, and a 7 would
            // make slot 3 exceed ten.
            for (const RecordEntry &e : entries)
                ++perLevel[qBound(0, RecordsFile::fieldValue(e.level), 3)];
            QCOMPARE(perLevel[0], 0);
            QCOMPARE(perLevel[1], 10);
            QCOMPARE(perLevel[2], 10);
            QCOMPARE(perLevel[3], 10);
        }
        // Each level holds its ten best results, each with its own name.
        for (int level = 1; level <= 3; ++level) {
            QList<int> stored;
            for (const RecordEntry &e : RecordsFile::read(path)) {
                if (RecordsFile::fieldValue(e.level) != level)
                    continue;
                stored << RecordsFile::fieldValue(e.margin);
                // Margin and number in the name both come from k, with margin = k + 1. The check
                // fails if a rewrite ever pairs a margin with another row's name.
                QCOMPARE(e.name, QStringLiteral("Игрок, №%1").arg(stored.last() - 1));
            }
            // File order is not sorted order, since a new result takes over the row of the one it
            // replaces. The margins were entered in rising order, so the best ten are the last
            // ten: 16, 19 and so on up to 43 for level 1.
            std::sort(stored.begin(), stored.end());
            QCOMPARE(stored, entered[level].mid(entered[level].size() - 10));
        }
    }

    void awkwardNamesSurviveLaterUpdates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        writeAll(path, fileOf(deliveredLines()));
        const struct {
            int level;
            QString typed;
            QString readBack;
        } names[] = {
            {1, QStringLiteral("Петров, Иван"), QStringLiteral("Петров, Иван")},
            {2, QStringLiteral("\"Гроза\", царь"), QStringLiteral("”Гроза”, царь")},
            {3, QStringLiteral(" Вася \"Кот\" "), QStringLiteral(" Вася ”Кот” ")},
        };
        for (const auto &n : names) {
            RecordingDisplay display;
            display.inputs << n.typed;
            RecordsFile::enterRecord(dir.path(), display, n.level, 5, QStringLiteral("КОТ"));
            QCOMPARE(display.honourBoardShown, 1);
        }
        const QByteArray afterEntry = readAll(path);

        for (int level : {1, 2}) {
            RecordingDisplay display;
            display.inputs << QStringLiteral("Оля");
            RecordsFile::enterRecord(dir.path(), display, level, 9, QStringLiteral("СЛОН"));
            QCOMPARE(display.honourBoardShown, 1);
        }

        const QByteArray after = readAll(path);
        QCOMPARE(after.count("\r\n"), 30);
        const QList<RecordEntry> entries = RecordsFile::read(path);
        QCOMPARE(entries.size(), 30);
        for (const auto &n : names) {
            const qsizetype line = (n.level - 1) * 10;
            QCOMPARE(RecordsFile::fieldValue(entries[line].level), n.level);
            QCOMPARE(entries[line].margin, QStringLiteral("5"));
            QCOMPARE(entries[line].word, QStringLiteral("КОТ"));
            // The text read back differs from the typed one where straight quotes were replaced.
            // From then on it must not change again.
            QCOMPARE(entries[line].name, n.readBack);
            // The line that holds it is the same bytes as when it was entered.
            QCOMPARE(after.split('\n')[line], afterEntry.split('\n')[line]);
        }
        QCOMPARE(entries[1].name, QStringLiteral("Оля"));
        QCOMPARE(entries[11].name, QStringLiteral("Оля"));
    }

    // Whatever form the old file had, entering a record rewrites all of it in the normal form, so
    // the expected bytes are built with fileOf and padded.
    void damagedFileIsRejoined_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Every case enters "2,9,КОТ,Вася" over the first level-2 line holding 0.
        const QStringList rest = levelLines(3, {1, 1, 1});
        QTest::newRow("blanks and needless quotes dropped")
            << cp1251("  1, 5 ,\"СЛОН\",Петя  \r\n2,0,,\r\n")
            << fileOf(padded({"1,5,СЛОН,Петя", "2,9,КОТ,Вася"}));
        // The missing name is completed as an empty field, which in the file is the final comma
        // after СЛОН.
        QTest::newRow("short last line completed")
            << cp1251("2,0,,\r\n3,4,СЛОН") << fileOf(padded({"2,9,КОТ,Вася", "3,4,СЛОН,"}));
        // LF, CR and LF again end the three lines, all in one file. A lone CR counts as a full
        // line end, so the second and third rows stay separate.
        QTest::newRow("LF and CR line ends become CR LF")
            << cp1251("1,5,СЛОН,Петя\n2,0,,\r3,1,,\n")
            << fileOf(padded({"1,5,СЛОН,Петя", "2,9,КОТ,Вася", "3,1,,"}));
        QTest::newRow("blank lines at the end dropped")
            << cp1251("2,0,,\r\n\r\n\r\n") << fileOf(padded({"2,9,КОТ,Вася"}));
        // Ten rows of level 1, nine of level 2 and seven of level 3 are added behind the four
        // existing ones, which keep their order.
        QTest::newRow("missing rows become delivered ones, after the rows there are")
            << fileOf(QStringList{"2,0,,"} + rest)
            << fileOf(padded(QStringList{"2,9,КОТ,Вася"} + rest));
        // The five extra rows have lower margins than the zeros, but they lie beyond the tenth row
        // of level 2. So index 10 is replaced, the extras survive, and no row is added.
        QStringList many = deliveredLines() + levelLines(2, {-1, -2, -3, -4, -5});
        QStringList manyAfter = many;
        manyAfter[10] = QStringLiteral("2,9,КОТ,Вася");
        QTest::newRow("extra lines kept") << fileOf(many) << fileOf(manyAfter);
    }

    void damagedFileIsRejoined()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), before);
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 2, 9, QStringLiteral("КОТ"));
        QCOMPARE(readAll(dir.filePath("records.dat")), after);
        QCOMPARE(display.honourBoardShown, 1);
    }

    // Converting is lossy for characters outside Windows-1251: the stored Ли 李 becomes "Ли ?" as
    // soon as some other row is entered. The letters that fit must come through unchanged.
    void utf8FileIsRewrittenInWindows1251()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        writeAll(path, QStringLiteral("1,5,ЁЖИК,Маша\r\n2,3,КОТ,Ли 李\r\n3,0,,\r\n").toUtf8());
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 3, 1, QStringLiteral("СЛОН"));
        QCOMPARE(readAll(path), fileOf(padded({"1,5,ЁЖИК,Маша", "2,3,КОТ,Ли ?", "3,1,СЛОН,Вася"})));
        QCOMPARE(flatten(RecordsFile::read(path).mid(0, 3)),
                 (QStringList{"1", "5", "ЁЖИК", "Маша", "2", "3", "КОТ", "Ли ?", "3", "1", "СЛОН",
                              "Вася"}));
    }

    void missingFileIsCreatedFromTheDeliveredBoard()
    {
        QTemporaryDir dir;
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 2, 3, QStringLiteral("КОТ"));
        // The default rows serve as the old board, so a margin of 3 beats the 0 in the first row
        // of level 2, and the whole board is written out, not just the new line.
        QStringList expected = deliveredLines();
        expected[10] = QStringLiteral("2,3,КОТ,Вася");
        QCOMPARE(readAll(dir.filePath("records.dat")), fileOf(expected));
        QCOMPARE(display.honourBoardShown, 1);
        QCOMPARE(display.messages, QStringList{});
    }

    void missingFileWithoutAWinStaysMissing_data()
    {
        QTest::addColumn<int>("margin");
        // The default rows hold 0, and neither 0 nor -4 is greater. Nothing qualifies, so reading
        // the default board must not leave a file behind.
        QTest::newRow("draw") << 0;
        QTest::newRow("lost") << -4;
    }

    void missingFileWithoutAWinStaysMissing()
    {
        QFETCH(int, margin);
        QTemporaryDir dir;
        RecordingDisplay display;
        RecordsFile::enterRecord(dir.path(), display, 1, margin, QStringLiteral("КОТ"));
        QVERIFY(display.log.isEmpty());
        // The entire folder has to be empty, which covers temporary files as well as records.dat.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void unreadableBoardIsNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        QVERIFY(QDir(dir.path()).mkdir("records.dat"));
        // The inner file shows afterwards that the folder was neither replaced nor emptied. The
        // margin of 50 would easily qualify against the default rows, so only the read status
        // stops the write.
        writeAll(path + "/keep", "x");
        RecordingDisplay display;
        RecordsFile::enterRecord(dir.path(), display, 1, 50, QStringLiteral("КОТ"));
        QCOMPARE(display.messages.size(), 1);
        QVERIFY2(display.messages[0].contains("records.dat"), qPrintable(display.messages[0]));
        QVERIFY(display.prompts.isEmpty());
        QCOMPARE(display.honourBoardShown, 0);
        QCOMPARE(readAll(path + "/keep"), QByteArray("x"));
        QVERIFY(noTempBoard(dir.path()));
    }

    void unreadableByPermissionIsNeverOverwritten()
    {
        if (runningAsRoot())
            QSKIP("permissions do not stop root");
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        const QByteArray old = fileOf(levelLines(1, {1, 2, 3}));
        writeAll(path, old);
        // Takes away all rights, so opening the file for reading fails while the folder itself
        // still allows files to be created and renamed.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        RecordingDisplay display;
        RecordsFile::enterRecord(dir.path(), display, 1, 50, QStringLiteral("КОТ"));
        // The rights are needed again before the checks, as readAll has to open the same file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(display.messages.size(), 1);
        QVERIFY(display.messages[0].contains("records.dat"));
        QVERIFY(display.messages[0].contains(QStringLiteral("нет прав доступа")));
        QVERIFY(display.prompts.isEmpty());
        QCOMPARE(readAll(path), old);
    }

    // The old fixed temporary name is nobody's now: a folder of that name
    // stays as it is and the record is entered all the same.
    void folderOfTheOldTempNameIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        writeAll(path, fileOf(deliveredLines()));
        QVERIFY(QDir(dir.path()).mkdir("records1.dat"));
        writeAll(dir.filePath("records1.dat/keep"), "x");
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 1, 5, QStringLiteral("КОТ"));
        QCOMPARE(display.messages, QStringList());
        QCOMPARE(display.honourBoardShown, 1);
        QCOMPARE(RecordsFile::read(path).at(0).name, QStringLiteral("Вася"));
        QCOMPARE(readAll(dir.filePath("records1.dat/keep")), QByteArray("x"));
    }

    void readOnlyFolder()
    {
        if (runningAsRoot())
            QSKIP("permissions do not stop root");
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        const QByteArray old = fileOf(deliveredLines());
        writeAll(path, old);
        const QFileDevice::Permissions was = QFile::permissions(dir.path());
        // The owner may still list and enter the folder, so records.dat can be read, but no new
        // file can be created beside it. The attempt therefore fails at the temporary file, before
        // the name is asked.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 1, 5, QStringLiteral("КОТ"));
        // Restored before the first check on the result, because a failed check leaves the slot at
        // once and the temporary folder could then not be removed.
        QVERIFY(QFile::setPermissions(dir.path(), was));
        QCOMPARE(display.messages.size(), 1);
        QCOMPARE(display.messages[0],
                 QStringLiteral("Не удалось создать временный файл для records.dat: нет прав "
                                "доступа.\nТаблица рекордов осталась прежней, результат не "
                                "записан."));
        QVERIFY(display.prompts.isEmpty());
        QCOMPARE(display.honourBoardShown, 0);
        QCOMPARE(readAll(path), old);
        QVERIFY(noTempBoard(dir.path()));
    }

    void fileSizeLimitStopsTheWrite()
    {
        // A real short write: the process may not write files past 64 bytes.
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        const QByteArray old = fileOf(deliveredLines());
        writeAll(path, old);
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        rlimit was{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &was), 0);
        // By default SIGXFSZ ends the process. With the signal ignored, exceeding the limit is
        // reported as an ordinary error of the call.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = was;
        // Only the soft limit is lowered, because an ordinary process may raise it again up to the
        // hard one. The board takes at least 30 * 7 = 210 bytes, so 64 is certain to be too small.
        small.rlim_cur = 64;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The old limit goes back right after this call and before any check, since it applies to
        // the whole process and would also stop later tests from writing their files.
        RecordsFile::enterRecord(dir.path(), display, 1, 5, QStringLiteral("КОТ"));
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(display.messages.size(), 1);
        QVERIFY2(display.messages[0].contains("records.dat") &&
                     display.messages[0].contains(QStringLiteral("размер файла")),
                 qPrintable(display.messages[0]));
        // The space is reserved before the name is asked: no name in vain.
        QCOMPARE(display.prompts.size(), 0);
        QCOMPARE(display.honourBoardShown, 0);
        QCOMPARE(readAll(path), old);
        QVERIFY(noTempBoard(dir.path()));
    }

    // The number selects the case in the switch of failingSystemCalls, and the text is the part of
    // the message that tells this failure from the others. Both lists have to be changed together.
    void failingSystemCalls_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("says");
        QTest::newRow("disk full after a short write") << 0 << "нет свободного места";
        QTest::newRow("quota") << 1 << "квота";
        QTest::newRow("fsync") << 2 << "ввода-вывода";
        QTest::newRow("rename") << 3 << "заменить";
    }

    void failingSystemCalls()
    {
        QFETCH(int, fault);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        const QByteArray old = fileOf(deliveredLines());
        writeAll(path, old);
        // Starts from the default operations, and the switch then replaces exactly one of them, so
        // a failure can be traced to that call.
        RecordsFile::FileOps ops;
        // The stubs keep this counter outside the test, so it is set again for each row and does
        // not carry over from the previous one.
        FaultStubs::writesLeft = 1;
        switch (fault) {
        case 0:
            ops.write = FaultStubs::writeThenDiskFull;
            break;
        case 1:
            ops.write = FaultStubs::writeOverQuota;
            break;
        case 2:
            ops.fsync = FaultStubs::fsyncFails;
            break;
        default:
            ops.rename = FaultStubs::renameRefused;
        }
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        // This entry point takes the operations as an argument. Whichever call fails, the outcome
        // has to be the same: one message with the file name and the reason, the old board intact
        // and no temporary file.
        RecordsFile::enterRecordUsing(dir.path(), display, 1, 5, QStringLiteral("КОТ"), ops);
        QCOMPARE(display.messages.size(), 1);
        QVERIFY2(display.messages[0].contains("records.dat") && display.messages[0].contains(says),
                 qPrintable(display.messages[0]));
        QVERIFY(display.messages[0].contains(QStringLiteral("результат не записан")));
        QCOMPARE(display.honourBoardShown, 0);
        QCOMPARE(readAll(path), old);
        QVERIFY(noTempBoard(dir.path()));
    }

    // A disk without room for the new board is told before the name box
    // opens: the player never types a name in vain.
    void fullDiskIsToldBeforeTheNameBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        const QByteArray old = fileOf(deliveredLines());
        writeAll(path, old);
        RecordsFile::FileOps ops;
        // Only the reservation of space fails. A name is scripted all the same, so the empty
        // prompt list below shows that it was never asked for.
        ops.fallocate = FaultStubs::noRoomLeft;
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecordUsing(dir.path(), display, 1, 5, QStringLiteral("КОТ"), ops);
        QCOMPARE(display.prompts, QStringList());
        QCOMPARE(display.messages,
                 QStringList{QStringLiteral("Не удалось записать файл records.dat: на диске нет "
                                            "свободного места.\nТаблица рекордов осталась "
                                            "прежней, результат не записан.")});
        QCOMPARE(display.honourBoardShown, 0);
        QCOMPARE(readAll(path), old);
        QVERIFY(noTempBoard(dir.path()));
    }

    void staleTempFileIsReplaced()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(deliveredLines()));
        // The leftover is far longer than a board, so writing over it without cutting it off would
        // leave a tail of x characters.
        writeAll(dir.filePath("records1.dat"), QByteArray(5000, 'x'));
        // A link must not lead the rewrite into another file.
        writeAll(dir.filePath("other.dat"), "keep");
        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 1, 5, QStringLiteral("КОТ"));
        QCOMPARE(display.honourBoardShown, 1);
        // The leftover must be gone at this point, also because the link below is created under
        // the same name, and QFile::link fails if that name is taken.
        QVERIFY(noTempBoard(dir.path()));

        QVERIFY(QFile::link(dir.filePath("other.dat"), dir.filePath("records1.dat")));
        RecordingDisplay again;
        again.inputs << QStringLiteral("Оля");
        RecordsFile::enterRecord(dir.path(), again, 1, 6, QStringLiteral("СЛОН"));
        QCOMPARE(again.honourBoardShown, 1);
        QCOMPARE(readAll(dir.filePath("other.dat")), QByteArray("keep"));
        // Renaming the link itself over the board would leave records.dat pointing at other.dat,
        // so the board has to be an ordinary file.
        QVERIFY(!QFileInfo(dir.filePath("records.dat")).isSymLink());
        QStringList expected = deliveredLines();
        expected[0] = QStringLiteral("1,5,КОТ,Вася");
        // The 6 does not replace the 5 entered before. It takes the first row still holding 0,
        // which is now the second.
        expected[1] = QStringLiteral("1,6,СЛОН,Оля");
        QCOMPARE(readAll(dir.filePath("records.dat")), fileOf(expected));
    }

    void sortExample()
    {
        // Level 1 in file order, interleaved with lines of level 2.
        const QList<int> margins{3, 10, -2, 10, 0, 5, 5, 1, 7, 2};
        QStringList lines;
        for (int i = 0; i < 10; ++i) {
            // The level 2 margins run from 50 down to 41, all above the best of level 1. A single
            // row of the wrong level would show up at the top.
            lines << QStringLiteral("1,%1,СЛОВО%2,Имя%2").arg(margins[i]).arg(i)
                  << QStringLiteral("2,%1,ДРУГОЕ,").arg(50 - i);
        }
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(lines));
        HonourBoard board;
        board.load(dir.filePath("records.dat"));
        board.showLevel(1);
        // Indexes into margins by falling value. Equal values keep their file order: 1 before 3
        // for the tens, 5 before 6 for the fives.
        const QList<int> order{1, 3, 8, 5, 6, 0, 9, 7, 4, 2};
        QStringList margin, word, name;
        for (int i : order) {
            margin << QString::number(margins[i]);
            word << QStringLiteral("СЛОВО%1").arg(i);
            name << QStringLiteral("Имя%1").arg(i);
        }
        QCOMPARE(rowsColumn(board, 0), margin);
        QCOMPARE(rowsColumn(board, 1), word);
        QCOMPARE(rowsColumn(board, 2), name);
    }

    // Sorting uses the numeric value, but the stored text is shown. "007" counts as 7 and "12
    // очков" as 12, while "нет", "-0" and "-" all count as 0 and keep their file order between 1
    // and -2.
    void marginTextShownAsStored()
    {
        const QStringList texts{"007", "-2", "нет", "12 очков", "-0", "3", "5", "5", "1", "-"};
        QStringList lines;
        for (qsizetype i = 0; i < texts.size(); ++i)
            lines << QStringLiteral("2,%1,С%2,").arg(texts[i]).arg(i);
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(lines));
        HonourBoard board;
        board.load(dir.filePath("records.dat"));
        board.showLevel(2);
        QCOMPARE(rowsColumn(board, 0),
                 (QStringList{"12 очков", "007", "5", "5", "3", "1", "нет", "-0", "-", "-2"}));
        QCOMPARE(rowsColumn(board, 1),
                 (QStringList{"С3", "С0", "С6", "С7", "С5", "С8", "С2", "С4", "С9", "С1"}));
    }

    void rowsAreNotEmptiedFirst()
    {
        const QStringList lines =
            levelLines(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + levelLines(2, {-1, 20, 4});
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(lines));
        HonourBoard board;
        board.load(dir.filePath("records.dat"));

        // First filling: the rows below the level's three are empty, count as 0
        // and take part in the sort.
        board.showLevel(2);
        // The -1 sinks below the seven empty rows because they count as 0.
        QCOMPARE(rowsColumn(board, 0), (QStringList{"20", "4", "", "", "", "", "", "", "", "-1"}));

        board.showLevel(1);
        QCOMPARE(rowsColumn(board, 0),
                 (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));

        // Now the rows level 2 does not reach keep level 1's texts.
        board.showLevel(2);
        // Level 2 overwrites the first three rows, which held 10, 9 and 8, and the rows with 7
        // down to 1 remain. After the sort the new 4 precedes the old one, since it came from the
        // third row and the old 4 from the seventh.
        QCOMPARE(rowsColumn(board, 0),
                 (QStringList{"20", "7", "6", "5", "4", "4", "3", "2", "1", "-1"}));
        QCOMPARE(rowsColumn(board, 1),
                 (QStringList{"СЛОВО2_1", "СЛОВО1_6", "СЛОВО1_5", "СЛОВО1_4", "СЛОВО2_2",
                              "СЛОВО1_3", "СЛОВО1_2", "СЛОВО1_1", "СЛОВО1_0", "СЛОВО2_0"}));
    }

    void levelsComeFromTheTableNotTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("records.dat");
        writeAll(path, fileOf(levelLines(1, {4, 8, 1, 9, 2, 7, 3, 6, 5, 0}) +
                              levelLines(3, {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10})));
        HonourBoard board;
        board.load(path);
        board.showLevel(1);
        // This is a copy, so the later calls of showLevel do not change it and it can serve as the
        // expected result.
        const std::array<HonourBoard::Row, 10> level1 = board.rows();
        // With the file gone, a second read could only produce the default zeros. Level 3 starting
        // with -1 shows that the rows come from the table filled by load.
        QVERIFY(QFile::remove(path));
        board.showLevel(3);
        QCOMPARE(rowsColumn(board, 0).first(), QStringLiteral("-1"));
        board.showLevel(1);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(board.rows()[i].margin, level1[i].margin);
            QCOMPARE(board.rows()[i].word, level1[i].word);
            QCOMPARE(board.rows()[i].name, level1[i].name);
        }
    }

    void onlyTheFirstTenOfALevelAreShown()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"),
                 fileOf(levelLines(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 200})));
        HonourBoard board;
        board.load(dir.filePath("records.dat"));
        // All twelve rows are kept in the table, and the limit of ten applies only when a level is
        // shown. So 100 and 200 stay hidden although they are the best, matching enterRecord,
        // which does not consider rows past the tenth either.
        QCOMPARE(board.table().size(), 12);
        board.showLevel(1);
        QCOMPARE(rowsColumn(board, 0),
                 (QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    }

    // The delivered rows carry the text 0, not an empty margin, so an untouched board shows ten
    // zeros with blank words.
    void missingFileShowsTheDeliveredBoard()
    {
        QTemporaryDir dir;
        HonourBoard board;
        board.load(dir.filePath("records.dat"));
        QCOMPARE(board.table().size(), 30);
        board.showLevel(3);
        QCOMPARE(rowsColumn(board, 0), QStringList(10, QStringLiteral("0")));
        QCOMPARE(rowsColumn(board, 1), QStringList(10, QString()));
    }

    // Runs the whole path from entering to showing. The comma in the name must survive quoting in
    // the file and parsing by the board, and the 4 must rank above the remaining zeros.
    void enteredRecordTopsTheBoard()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("records.dat"), fileOf(deliveredLines()));
        RecordingDisplay display;
        display.inputs << QStringLiteral("Петров, Иван");
        RecordsFile::enterRecord(dir.path(), display, 2, 4, QStringLiteral("ПАРОВОЗ"));
        HonourBoard board;
        board.load(dir.filePath("records.dat"));
        board.showLevel(2);
        QCOMPARE(board.rows()[0].margin, QStringLiteral("4"));
        QCOMPARE(board.rows()[0].word, QStringLiteral("ПАРОВОЗ"));
        QCOMPARE(board.rows()[0].name, QStringLiteral("Петров, Иван"));
        QCOMPARE(board.rows()[1].margin, QStringLiteral("0"));
    }
};

// The GUI-less main creates a QCoreApplication, so the tests run without a screen. The moc output
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
