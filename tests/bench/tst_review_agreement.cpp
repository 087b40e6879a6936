#include "DataFile.h"
#include "DeliveredData.h"
#include "Dictionary.h"
#include "GameReview.h"
#include "ReferenceAlgorithms.h"
#include "TestShard.h"

#include <QFile>
#include <QSet>
#include <QTest>

// The review of every delivered main word holds exactly the words the plain
// fit test accepts from the delivered dictionary: longest first, each length
// in file order, a word stored twice once, and the said words marked.
class TestReviewAgreement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyDeliveredMainWord()
    {
        DeliveredData delivered;
        delivered.load();
        if (QTest::currentTestFailed())
            return;
        Dictionary &production = delivered.production;
        const Reference::Dictionary &reference = delivered.reference;
        const QStringList &entries = delivered.mainWords;
        QVERIFY(entries.size() > 1000);

        // This run's part of the main words (see TestShard.h); the richest
        // is looked for among all of them, through the review, which the
        // part checks word by word and the other parts check for the rest.
        const TestShard shard = TestShard::fromEnvironment();
        qInfo("main words %d, %d, %d, ... of %lld", shard.index, shard.index + shard.count,
              shard.index + 2 * shard.count, static_cast<long long>(entries.size()));
        qsizetype richest = 0;
        qsizetype checked = 0;
        for (qsizetype k = 0; k < entries.size(); ++k) {
            const QString mainWord = entries.at(k).toUpper();
            if (!shard.holds(k)) {
                richest = std::max(richest,
                                   GameReview::build(production, mainWord, {}, true).words.size());
                continue;
            }
            QStringList expected;
            QSet<QString> seen;
            // A word longer than the main word never fits.
            for (int length = std::min<int>(30, mainWord.size()); length >= 2; --length) {
                for (const QString &w : reference.Words[length]) {
                    if (!seen.contains(w) && Reference::CanMakeWord(mainWord, w)) {
                        seen.insert(w);
                        expected << w;
                    }
                }
            }
            // The first and the last fitting word said, one by each side.
            QList<SaidWord> said;
            if (!expected.isEmpty()) {
                said.append({expected.constFirst(), Speaker::Player});
                if (expected.size() > 1)
                    said.append({expected.constLast(), Speaker::Computer});
            }
            const GameReview review = GameReview::build(production, mainWord, said, true);
            QStringList actual;
            qsizetype marked = 0;
            for (const SaidWord &w : review.words) {
                actual << w.text;
                marked += w.speaker != Speaker::Nobody;
            }
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("the review of %1 differs").arg(mainWord)));
            QCOMPARE(marked, said.size());
            QCOMPARE(review.unsaid.words, expected.size() - said.size());
            richest = std::max(richest, expected.size());
            ++checked;
        }
        // Every part holds its share, so that the parts together hold all.
        QCOMPARE(checked, (entries.size() - shard.index + shard.count - 1) / shard.count);
        // The data holds a main word as rich as the review is measured on
        // (надругательство, with 662 words, since the main words are
        // everyday nouns and the rare words the strong computer would say
        // first on them are out).
        QVERIFY(richest > 600);
    }
};

QTEST_GUILESS_MAIN(TestReviewAgreement)
#include "tst_review_agreement.moc"
