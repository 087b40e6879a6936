// The core's tests play with MemoryFiles in place of the folder's files: the
// two answer the same steps alike, byte for byte, so that what those tests
// find holds for the game on disk.
#include "DataFile.h"
#include "FixtureFiles.h"
#include "FolderFiles.h"
#include "MemoryFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// One temporary directory with "play" and "delivered" subfolders, beside a MemoryFiles given the
// same bytes. The folder pointer stays null until a test has written its files and creates it. As
// it is declared after dir, it is destroyed before the directory is removed.
struct Pair {
    QTemporaryDir dir;
    std::unique_ptr<FolderFiles> folder;
    MemoryFiles memory;

    // Each file as bytes, in both; null for none.
    void write(const QString &name, const QByteArray &bytes, bool delivered = false)
    {
        writeAll(QDir(dir.filePath(delivered ? "delivered" : "play")).filePath(name), bytes);
        if (delivered)
            memory.setDelivered(name, bytes);
        else
            memory.setBytes(name, bytes);
    }
    // Reads the play folder directly, past FolderFiles, so a comparison sees what really reached
    // the disk.
    QByteArray diskBytes(const QString &name) const
    {
        return readAll(QDir(dir.filePath("play")).filePath(name));
    }
};

} // namespace

class TestGameFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameSteps_data()
    {
        QTest::addColumn<QByteArray>("words");
        QTest::addColumn<QString>("added");
        QTest::newRow("Windows-1251, ended")
            << DataFile::encode(QStringLiteral("кот\r\nрот\r\n")) << QStringLiteral("пёс");
        // With no line end after "рот", an append that merely added its bytes would run the two
        // words together.
        QTest::newRow("Windows-1251, last line open")
            << DataFile::encode(QStringLiteral("кот\r\nрот")) << QStringLiteral("пёс");
        QTest::newRow("UTF-8") << QStringLiteral("кот\r\nрот\r\n").toUtf8() << QStringLiteral("ёж");
        // These bytes are the same in Windows-1251 and UTF-8, so the encoding is still open when
        // the first Cyrillic word arrives.
        QTest::newRow("ASCII so far") << QByteArray("cat\r\nrat\r\n") << QStringLiteral("пёс");
    }

    void sameSteps()
    {
        QFETCH(QByteArray, words);
        QFETCH(QString, added);
        Pair p;
        QVERIFY(p.dir.isValid());
        p.write(QStringLiteral("words.dat"), words);
        // Shares one word with the player's list in each row: "кот", or "cat" in the ASCII row.
        // That leaves "рот" or "rat" as the player's own beside the added word.
        p.write(QStringLiteral("words.dat"), DataFile::encode(QStringLiteral("кот\r\ncat\r\n")),
                true);
        p.write(QStringLiteral("mwords.dat"), DataFile::encode(QStringLiteral("порт\r\n")), true);
        p.folder = std::make_unique<FolderFiles>(p.dir.filePath("play"),
                                                 p.dir.filePath("delivered"), false);
        GameFiles &disk = *p.folder;
        GameFiles &memory = p.memory;

        QStringList diskItems, memoryItems;
        const DataFile::ReadResult diskRead =
            disk.readWords([&](QStringView item) { diskItems << item.toString(); }, {});
        const DataFile::ReadResult memoryRead =
            memory.readWords([&](QStringView item) { memoryItems << item.toString(); }, {});
        QCOMPARE(memoryItems, diskItems);
        QCOMPARE(memoryRead.ok, diskRead.ok);
        QCOMPARE(memoryRead.encoding, diskRead.encoding);

        // A variable for each side, so that an encoding changed by one append cannot hide a
        // difference in the other.
        DataFile::Encoding diskEncoding = diskRead.encoding;
        DataFile::Encoding memoryEncoding = memoryRead.encoding;
        QVERIFY(disk.appendWord(added, diskEncoding).ok);
        QVERIFY(memory.appendWord(added, memoryEncoding).ok);
        QCOMPARE(memoryEncoding, diskEncoding);
        QCOMPARE(p.memory.bytes(QStringLiteral("words.dat")), p.diskBytes("words.dat"));

        const OwnWords::ListResult diskOwn = disk.ownWords(GameFiles::List::Words);
        QCOMPARE(memory.ownWords(GameFiles::List::Words).words, diskOwn.words);
        // Agreement alone would also pass if both were wrong alike. This requires the added word
        // to come back as an entry of its own, and makes first() below valid, since the list is
        // not empty.
        QVERIFY(diskOwn.words.contains(added));

        const OwnWords::RemoveResult diskRemoved =
            disk.removeOwnWord(GameFiles::List::Words, diskOwn.words.first());
        const OwnWords::RemoveResult memoryRemoved =
            memory.removeOwnWord(GameFiles::List::Words, diskOwn.words.first());
        QVERIFY(diskRemoved.ok);
        QCOMPARE(memoryRemoved.ok, diskRemoved.ok);
        QCOMPARE(memoryRemoved.removed, diskRemoved.removed);
        QCOMPARE(p.memory.bytes(QStringLiteral("words.dat")), p.diskBytes("words.dat"));

        // A delivered word stays.
        const OwnWords::RemoveResult refused = disk.removeOwnWord(GameFiles::List::Words, "кот");
        // In the ASCII row "кот" is not in the player's file at all, and the removal is refused
        // there too.
        QVERIFY(!refused.ok);
        QCOMPARE(memory.removeOwnWord(GameFiles::List::Words, "кот").error, refused.error);

        // No mwords.dat of the player's yet; the delivered one read.
        QCOMPARE(memory.readMainWords().status, MainWordsRead::Status::Missing);
        QCOMPARE(disk.readMainWords().status, MainWordsRead::Status::Missing);
        QCOMPARE(memory.readMainWords().error, disk.readMainWords().error);
        QCOMPARE(memory.readDeliveredMainWords().entries(),
                 disk.readDeliveredMainWords().entries());
        // The player's mwords.dat does not exist before this append, so the byte comparison covers
        // how each side begins the file.
        QVERIFY(disk.appendMainWord(added).ok);
        QVERIFY(memory.appendMainWord(added).ok);
        QCOMPARE(p.memory.bytes(QStringLiteral("mwords.dat")), p.diskBytes("mwords.dat"));
        QCOMPARE(memory.readMainWords().entries(), disk.readMainWords().entries());
    }

    void readOnlyRefusesAlike()
    {
        QTemporaryDir dir;
        FolderFiles disk(dir.path(), {}, true);
        MemoryFiles memory(true);
        DataFile::Encoding encoding = DataFile::Encoding::Ascii;
        QCOMPARE(memory.appendWord("кот", encoding).error, disk.appendWord("кот", encoding).error);
        QCOMPARE(memory.appendMainWord("порт").error, disk.appendMainWord("порт").error);
        QCOMPARE(memory.removeOwnWord(GameFiles::List::Words, "кот").error,
                 disk.removeOwnWord(GameFiles::List::Words, "кот").error);
        // Equal errors could both be empty; this shows that the append was really refused.
        QVERIFY(!disk.appendMainWord("порт").ok);
        // The refused steps must not leave a newly created words.dat or mwords.dat behind.
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGameFiles)
#include "tst_gamefiles.moc"
