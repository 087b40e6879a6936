// words.dat, mwords.dat and records.dat as players leave them: empty,
// missing, cut off, in UTF-8, with other line ends, NUL bytes, a line of a
// megabyte, tens of thousands of lines, or something other than a file in
// their place. The game starts, uses what it can read, and what it writes
// afterwards reads back without touching what was there. On disk, since the
// damage is the file system's own: a FIFO, a link to /dev/zero, a folder.
#include "DictionaryFile.h"
#include "GameFixture.h"
#include "RecordsFile.h"

#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Damage {
    Empty,
    Missing,
    CutMidLine,      // the last line cut off inside a word, no line end
    CutMidCharacter, // UTF-8, cut inside the last character
    Utf8,
    Utf8WithBom,
    LfEnds,
    CrEnds,
    NulBytes,
    MegabyteLine,
    ManyLines, // 50,000 lines before the usual ones
    BlankTail, // a last line of blanks without a line end
    LatinOnly, // nothing but ASCII, so either encoding reads it
    Folder,
    Fifo,        // would block a plain open
    LinkToZeros, // a link to /dev/zero, which never ends
};

struct Shape {
    const char *name;
    Damage damage;
};

const Shape kShapes[] = {
    {"empty", Damage::Empty},
    {"missing", Damage::Missing},
    {"cut in the middle of a line", Damage::CutMidLine},
    {"UTF-8 cut in the middle of a character", Damage::CutMidCharacter},
    {"UTF-8", Damage::Utf8},
    {"UTF-8 with a byte order mark", Damage::Utf8WithBom},
    {"LF line ends", Damage::LfEnds},
    {"CR line ends", Damage::CrEnds},
    {"NUL bytes", Damage::NulBytes},
    {"a line of a megabyte", Damage::MegabyteLine},
    {"50000 lines", Damage::ManyLines},
    {"blanks after the last line end", Damage::BlankTail},
    {"Latin letters only", Damage::LatinOnly},
    {"a folder in its place", Damage::Folder},
    {"a named pipe in its place", Damage::Fifo},
    {"a link to /dev/zero", Damage::LinkToZeros},
};

bool unreadable(Damage d)
{
    return d == Damage::Folder || d == Damage::Fifo || d == Damage::LinkToZeros;
}

QByteArray join(const QStringList &lines, const char *end, bool utf8)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += (utf8 ? line.toUtf8() : DataFile::encode(line)) + end;
    return bytes;
}

// What a file holds before it is damaged: its lines, and the line that the
// megabyte and the NUL damage put in the middle, shaped to the file's layout.
struct Sample {
    QStringList lines;
    QByteArray bigLine;
    QByteArray nulLine;
};

// Writes the sample into `path` damaged as asked. False when the damage
// cannot be made here.
bool makeDamaged(const QString &path, const Sample &sample, Damage damage)
{
    const QStringList &lines = sample.lines;
    QFile::remove(path);
    QByteArray bytes;
    switch (damage) {
    case Damage::Empty:
        break;
    case Damage::Missing:
        return true;
    case Damage::CutMidLine:
        bytes = join(lines, "\r\n", false);
        bytes.chop(3); // the line end and the last letter
        break;
    case Damage::CutMidCharacter:
        bytes = join(lines, "\r\n", true);
        bytes.chop(3); // the line end and the second byte of the last letter
        break;
    case Damage::Utf8:
        bytes = join(lines, "\r\n", true);
        break;
    case Damage::Utf8WithBom:
        bytes = "\xEF\xBB\xBF" + join(lines, "\r\n", true);
        break;
    case Damage::LfEnds:
        bytes = join(lines, "\n", false);
        break;
    case Damage::CrEnds:
        bytes = join(lines, "\r", false);
        break;
    case Damage::NulBytes:
        bytes = join(lines.mid(0, 1), "\r\n", false) + sample.nulLine + "\r\n" +
                join(lines.mid(1), "\r\n", false);
        break;
    case Damage::MegabyteLine:
        bytes = join(lines.mid(0, 1), "\r\n", false) + sample.bigLine + "\r\n" +
                join(lines.mid(1), "\r\n", false);
        break;
    case Damage::ManyLines:
        for (int i = 0; i < 50000; ++i)
            bytes += "w" + QByteArray::number(i) + "\r\n";
        bytes += join(lines, "\r\n", false);
        break;
    case Damage::BlankTail:
        bytes = join(lines, "\r\n", false) + " \t ";
        break;
    case Damage::LatinOnly:
        bytes = "kot\r\nport\r\n";
        break;
    case Damage::Folder:
        return QDir().mkdir(path);
    case Damage::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Damage::LinkToZeros:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines of `lines` that must still read as themselves.
QStringList survivors(const QStringList &lines, Damage damage)
{
    switch (damage) {
    case Damage::Empty:
    case Damage::Missing:
    case Damage::LatinOnly:
    case Damage::Folder:
    case Damage::Fifo:
    case Damage::LinkToZeros:
        return {};
    case Damage::CutMidLine:
    case Damage::CutMidCharacter:
        return lines.mid(0, lines.size() - 1);
    default:
        return lines;
    }
}

QByteArray bytesOf(const QString &path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return QByteArray();
    if (QFileInfo(path).isDir())
        return "<folder>";
    if (!QFileInfo(path).isFile())
        return "<not a file>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

const QStringList kWords = {QStringLiteral("рот"), QStringLiteral("топ"), QStringLiteral("от"),
                            QStringLiteral("по"), QStringLiteral("тот")};
const QStringList kMainWords = {QStringLiteral("порт"), QStringLiteral("колесо"),
                                QStringLiteral("дорога")};

// Words: a megabyte of а in one line, and a line of NUL characters.
Sample wordSample(const QStringList &lines)
{
    return {lines, QByteArray(1 << 20, '\xE0'), QByteArray("\0\0\0", 3)};
}

void addShapes()
{
    QTest::addColumn<int>("damage");
    for (const Shape &shape : kShapes)
        QTest::newRow(shape.name) << int(shape.damage);
}

} // namespace

class TestDamagedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsFile_data() { addShapes(); }

    // The dictionary holds what could be read; a word added with Yes then
    // goes after the old bytes and every word reads back on the next start.
    void wordsFile()
    {
        QFETCH(int, damage);
        const auto d = Damage(damage);
        DiskGameFixture f({}, kMainWords);
        const QString path = f.path(QStringLiteral("words.dat"));
        QVERIFY(makeDamaged(path, wordSample(kWords), d));
        const QByteArray before = bytesOf(path);

        const Dictionary::LoadResult loaded = f.game->load();
        QCOMPARE(loaded.ok, d != Damage::Missing && !unreadable(d));
        if (!loaded.ok)
            QVERIFY2(loaded.error.startsWith(QStringLiteral("Не удалось открыть файл words.dat: ")),
                     qPrintable(loaded.error));
        for (const QString &word : survivors(kWords, d))
            QVERIFY2(f.game->dictionary().contains(word), qPrintable(word));
        const QStringList itemsBefore = DataFile::readItems(path).items;

        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.say(QStringLiteral("тор"));
        QVERIFY(f.display.questionShown);
        f.resetRecording();
        f.answerYes();

        if (unreadable(d)) {
            QCOMPARE(f.display.messages.size(), 1);
            QVERIFY2(f.display.messages[0].startsWith(
                         QStringLiteral("Не удалось записать файл words.dat: ")),
                     qPrintable(f.display.messages[0]));
            QVERIFY(f.display.questionShown);
            QCOMPARE(bytesOf(path), before);
            return;
        }
        QVERIFY2(f.display.messages.isEmpty(), qPrintable(f.display.messages.join(u'|')));
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("тор")});
        const QByteArray after = bytesOf(path);
        QVERIFY(after.startsWith(before));
        QCOMPARE(DataFile::readItems(path).items, itemsBefore + QStringList{QStringLiteral("тор")});

        Dictionary next;
        QVERIFY(DictionaryFile::load(next, path).ok);
        QVERIFY(next.contains(QStringLiteral("тор")));
        for (const QString &word : survivors(kWords, d))
            QVERIFY2(next.contains(word), qPrintable(word));
    }

    void mainWordsFile_data() { addShapes(); }

    // The medium level draws from what could be read, or says there is
    // nothing; a new easy-level word goes after the old bytes.
    void mainWordsFile()
    {
        QFETCH(int, damage);
        const auto d = Damage(damage);
        DiskGameFixture f(kWords, DiskGameFixture::NoMainWordsFile{});
        QVERIFY(f.ready());
        const QString path = f.path(QStringLiteral("mwords.dat"));
        QVERIFY(makeDamaged(path, wordSample(kMainWords), d));
        const QByteArray before = bytesOf(path);
        const QStringList itemsBefore = DataFile::readItems(path).items;
        for (const QString &word : survivors(kMainWords, d))
            QVERIFY2(itemsBefore.contains(word), qPrintable(word));

        f.setScriptedDraws({0.0f});
        const StartOutcome medium = f.start(Level::Medium);
        QStringList entries;
        for (const QString &item : itemsBefore) {
            if (!item.isEmpty())
                entries << item;
        }
        QCOMPARE(medium == StartOutcome::Started, !entries.isEmpty());
        if (medium == StartOutcome::Started) {
            QVERIFY(f.display.messages.isEmpty());
            QCOMPARE(f.display.mainWord, entries.first().toUpper());
        } else {
            QCOMPARE(f.display.messages.size(), 1);
            QVERIFY(f.display.messages[0].contains(QStringLiteral("mwords.dat")));
        }

        f.resetRecording();
        f.display.answers << true;
        const StartOutcome easy = f.start(Level::Easy, QStringLiteral("КОЛОБОК"));
        if (unreadable(d)) {
            QCOMPARE(easy, StartOutcome::Refused);
            QCOMPARE(f.display.messages.size(), 1);
            QVERIFY(f.display.messages[0].contains(QStringLiteral("mwords.dat")));
            QCOMPARE(bytesOf(path), before);
            return;
        }
        QCOMPARE(easy, StartOutcome::Started);
        QCOMPARE(f.display.mainWord, QStringLiteral("КОЛОБОК"));
        QVERIFY(bytesOf(path).startsWith(before));
        QCOMPARE(DataFile::readItems(path).items,
                 itemsBefore + QStringList{QStringLiteral("колобок")});
        // Known now: the next easy game with it asks nothing.
        f.resetRecording();
        QCOMPARE(f.start(Level::Easy, QStringLiteral("колобок")), StartOutcome::Started);
        QVERIFY(f.display.questions.isEmpty());
    }

    void recordsFile_data() { addShapes(); }

    // The board shows what could be read; a record then replaces one line
    // and every other entry reads back as before. A board that cannot be
    // read is never overwritten.
    void recordsFile()
    {
        QFETCH(int, damage);
        const auto d = Damage(damage);
        QStringList lines;
        for (int level = 1; level <= 3; ++level) {
            for (int row = 0; row < 10; ++row)
                lines
                    << QStringLiteral("%1,%2,СЛОВО%3,Игрок %3-й").arg(level).arg(row + 1).arg(row);
        }
        // Whole entries, so that the items stay in step.
        const Sample sample{lines, "1,0,," + QByteArray(1 << 20, '\xE0'),
                            QByteArray("\0,\0,\0,\0", 7)};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("records.dat"));
        QVERIFY(makeDamaged(path, sample, d));
        const QByteArray before = bytesOf(path);

        const RecordsFile::ReadResult board = RecordsFile::readBoard(path);
        QCOMPARE(board.status == RecordsFile::ReadResult::Status::Unreadable, unreadable(d));
        for (const QString &line : survivors(lines, d)) {
            const QStringList fields = line.split(u',');
            bool found = false;
            for (const RecordEntry &e : board.entries)
                found = found || (e.level == fields[0] && e.margin == fields[1] &&
                                  e.word == fields[2] && e.name == fields[3]);
            QVERIFY2(found, qPrintable(line));
        }

        RecordingDisplay display;
        display.inputs << QStringLiteral("Вася");
        RecordsFile::enterRecord(dir.path(), display, 2, 100, QStringLiteral("КОЛОБОК"));
        if (unreadable(d)) {
            QCOMPARE(display.messages.size(), 1);
            QVERIFY(display.messages[0].contains(QStringLiteral("records.dat")));
            QVERIFY(display.prompts.isEmpty());
            QCOMPARE(bytesOf(path), before);
            return;
        }
        // Rows a level lacks are the delivered empty ones.
        const QList<RecordEntry> rows = RecordsFile::withDeliveredRows(board.entries);
        const int target = RecordsFile::findTarget(rows, 2, 100);
        QVERIFY2(display.messages.isEmpty(), qPrintable(display.messages.join(u'|')));
        QCOMPARE(display.honourBoardShown, target < 0 ? 0 : 1);
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("records1.dat*")}).isEmpty());
        if (target < 0) {
            QCOMPARE(bytesOf(path), before);
            return;
        }
        const QList<RecordEntry> after = RecordsFile::read(path);
        QCOMPARE(after.size(), rows.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            const RecordEntry expected =
                i == target ? RecordEntry{QStringLiteral("2"), QStringLiteral("100"),
                                          QStringLiteral("КОЛОБОК"), QStringLiteral("Вася")}
                            : rows[i];
            // Fields come back as they were read, but for what the file
            // cannot hold: the character cut off becomes "?".
            const auto held = [](const QString &field) {
                return DataFile::parseItems(DataFile::encode(RecordsFile::encodeField(field)) +
                                            "\r\n")
                    .value(0);
            };
            QCOMPARE(after[i].level, held(expected.level));
            QCOMPARE(after[i].margin, held(expected.margin));
            QCOMPARE(after[i].word, held(expected.word));
            QCOMPARE(after[i].name, held(expected.name));
        }
    }
};

QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "tst_damaged_files.moc"
