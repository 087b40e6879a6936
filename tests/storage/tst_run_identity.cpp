// A run told from a process id used again: a real child process is running
// until it is killed, and an identity with another start or boot never is.
#include "RunIdentity.h"

#include <QProcess>
#include <QTest>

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
