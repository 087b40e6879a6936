// A run told from a process id used again: a real child process is running
// until it is killed, and an identity with another start or boot never is.
#include "RunIdentity.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

class TestRunIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aChildRunsUntilKilled()
    {
        QVERIFY(RunIdentity::isRunning(RunIdentity::current()));
        QCOMPARE(RunIdentity::current(), RunIdentity::current());

        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(child.waitForStarted());
        const QString identity = RunIdentity::of(child.processId());
        QVERIFY(!identity.isEmpty());
        QVERIFY(identity != RunIdentity::current());
        QVERIFY(RunIdentity::isRunning(identity));

        // The same process id with another start, or of another boot, is
        // another process.
        QStringList parts = identity.split(u'/');
        QCOMPARE(parts.size(), 3);
        QStringList otherStart = parts;
        otherStart[2] = QString::number(parts[2].toLongLong() + 1);
        QVERIFY(!RunIdentity::isRunning(otherStart.join(u'/')));
        QStringList otherBoot = parts;
        otherBoot[0] = QStringLiteral("00000000-0000-0000-0000-000000000000");
        QVERIFY(!RunIdentity::isRunning(otherBoot.join(u'/')));

        child.kill(); // our own child, by its handle
        QVERIFY(child.waitForFinished());
        QVERIFY(!RunIdentity::isRunning(identity));
    }

    // A run killed whose process nobody has reaped yet (its parent gone,
    // and an init that reaps late) has ended: a zombie keeps its id and
    // start, and would hold its kept game for ever.
    void aZombieHasEnded()
    {
        int gate[2];
        QCOMPARE(::pipe(gate), 0);
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            char c = 0;
            ::close(gate[1]);
            // Waits until the test lets it go, then ends at once.
            [[maybe_unused]] const ssize_t n = ::read(gate[0], &c, 1);
            ::_exit(0);
        }
        ::close(gate[0]);
        const QString identity = RunIdentity::of(pid);
        QVERIFY(RunIdentity::isRunning(identity));
        ::close(gate[1]);
        // Ended, not reaped: its state turns to Z.
        const auto state = [pid] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                return QByteArray();
            const QByteArray text = stat.readAll();
            return text.mid(text.lastIndexOf(')') + 2, 1);
        };
        QTRY_COMPARE_WITH_TIMEOUT(state(), QByteArray("Z"), 30'000);
        QVERIFY(!RunIdentity::isRunning(identity));
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(!RunIdentity::isRunning(identity));
    }

    void textsOfNoRun_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::newRow("empty") << QString();
        QTest::newRow("a name") << QStringLiteral("run-a");
        QTest::newRow("no process id") << QStringLiteral("x//1");
        QTest::newRow("process 0")
            << QStringLiteral("%1/0/1").arg(RunIdentity::current().section(u'/', 0, 0));
    }
    void textsOfNoRun()
    {
        QFETCH(QString, identity);
        QVERIFY(!RunIdentity::isRunning(identity));
    }
};

QTEST_GUILESS_MAIN(TestRunIdentity)
#include "tst_run_identity.moc"
