#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// A long test's cases split over several runs of its program that CTest can
// run side by side: KRONSLOV_TEST_SHARD="index/count" (set by the SHARDS
// option of kronslov_add_test) holds the cases whose number modulo count is
// index; without it one run holds them all. A description that does not
// read stops the run rather than testing a part under the whole's name.
struct TestShard {
    int index = 0;
    int count = 1;

    bool holds(qsizetype number) const { return number % count == index; }

    static TestShard fromEnvironment()
    {
        TestShard shard;
        const QByteArray text = qgetenv("KRONSLOV_TEST_SHARD");
        if (text.isEmpty())
            return shard;
        const QList<QByteArray> parts = text.split('/');
        bool indexOk = false, countOk = false;
        if (parts.size() == 2) {
            shard.index = parts[0].toInt(&indexOk);
            shard.count = parts[1].toInt(&countOk);
        }
        if (!indexOk || !countOk || shard.count < 1 || shard.index < 0 ||
            shard.index >= shard.count)
            qFatal("KRONSLOV_TEST_SHARD is \"%s\", not \"index/count\"", text.constData());
        return shard;
    }
};
