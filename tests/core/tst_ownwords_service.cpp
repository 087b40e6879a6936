// The player's own words without a game: a removal in the background, one at
// a time, refused in a read-only run, and handed over once with its settling
// done while it still counts as running.
#include "DataFile.h"
#include "JobLatch.h"
#include "MemoryFiles.h"
#include "OwnWordsService.h"

#include <QTest>

#include <optional>

namespace {

using List = OwnWordsService::List;

// Asks until the removal has ended; the work holds no latch here.
std::optional<OwnWordsService::Removal>
waitForRemoval(OwnWordsService &service,
               const std::function<void(const OwnWordsService::Removal &)> &settle)
{
    // Polls up to 2000 times with 5 ms between, so about ten seconds at the least before it gives
    // up with an empty result. qWait keeps the event loop running meanwhile. The settling function
    // goes along with every call but is expected to run only in the one that hands the removal
    // over.
    for (int i = 0; i < 2000; ++i) {
        if (std::optional<OwnWordsService::Removal> done = service.takeFinished(settle))
            return done;
        QTest::qWait(5);
    }
    return std::nullopt;
}

} // namespace

class TestOwnWordsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removalOneAtATime()
    {
        MemoryFiles files;
        files.setBytes(QStringLiteral("words.dat"),
                       DataFile::encode(QStringLiteral("кот\r\nпёс\r\n")));
        OwnWordsService service(files);
        QCOMPARE(service.list(List::Words).words, (QStringList{"кот", "пёс"}));

        // Held before the removal starts, so that the work cannot end while the checks below look
        // at its running state.
        JobLatch::hold(JobLatch::Work::Removal);
        QVERIFY(service.beginRemoval(List::Words, QStringLiteral("кот"), {}).started);
        QVERIFY(service.isRemoving());
        QCOMPARE(service.wordBeingRemoved(List::Words), QStringLiteral("кот"));
        QVERIFY(service.wordBeingRemoved(List::MainWords).isEmpty());
        // The second request names the other list and is still refused: one removal at a time
        // holds across both lists, and the refusal tells which word is in the way.
        const OwnWordsService::RemovalStart second =
            service.beginRemoval(List::MainWords, QStringLiteral("пёс"), {});
        QVERIFY(!second.started);
        QVERIFY(second.refusal.contains(QStringLiteral("«кот» ещё удаляется")));
        QVERIFY(!service.takeFinished([](const auto &) {}));
        // Has to come before the wait, which would otherwise run out with the work still held.
        JobLatch::release(JobLatch::Work::Removal);

        bool runningWhileSettled = false;
        const std::optional<OwnWordsService::Removal> done =
            waitForRemoval(service, [&](const OwnWordsService::Removal &removal) {
                // Read inside the settling function, because the running state must fall only
                // after it returns; by the time the result is back, isRemoving() is already false.
                runningWhileSettled = service.isRemoving() && removal.word == "кот";
            });
        QVERIFY(done);
        QVERIFY(done->result.ok);
        QCOMPARE(done->remaining.words, QStringList{"пёс"});
        QVERIFY(runningWhileSettled);
        QVERIFY(!service.isRemoving());
        QVERIFY(service.wordBeingRemoved(List::Words).isEmpty());
        QCOMPARE(service.list(List::Words).words, QStringList{"пёс"});
        // Handed over once.
        QVERIFY(!service.takeFinished([](const auto &) {}));
    }

    void readOnlyRunRefusesAtOnce()
    {
        // The flag makes the files read-only. The removal is then refused by beginRemoval itself,
        // with no background work to wait for, and a word cannot be added either; the bytes are
        // compared after both attempts.
        MemoryFiles files(true);
        files.setBytes(QStringLiteral("words.dat"), DataFile::encode(QStringLiteral("кот\r\n")));
        OwnWordsService service(files);
        const OwnWordsService::RemovalStart start =
            service.beginRemoval(List::Words, QStringLiteral("кот"), {});
        QVERIFY(!start.started);
        QCOMPARE(start.refusal, GameFiles::readOnlyRefusal(List::Words).error);
        QVERIFY(!service.isRemoving());
        DataFile::Encoding encoding = DataFile::Encoding::Windows1251;
        QVERIFY(!service.addWord(QStringLiteral("пёс"), encoding).ok);
        QCOMPARE(files.bytes(QStringLiteral("words.dat")),
                 DataFile::encode(QStringLiteral("кот\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestOwnWordsService)
#include "tst_ownwords_service.moc"
