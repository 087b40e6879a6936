// The rank of a game: the player's share of the possible points on the
// ladder, at and around each step's threshold, and the possible points as
// the review counts them.
#include "GameRank.h"
#include "GameReview.h"

#include <QtTest>

class TestGameRank : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rankOfAShare_data()
    {
        QTest::addColumn<qsizetype>("points");
        QTest::addColumn<qsizetype>("possible");
        QTest::addColumn<QString>("rank");
        QTest::newRow("nothing found") << qsizetype(0) << qsizetype(500) << "Новичок";
        QTest::newRow("nothing possible") << qsizetype(0) << qsizetype(0) << "Новичок";
        QTest::newRow("just under 1.5 %") << qsizetype(14) << qsizetype(1000) << "Новичок";
        QTest::newRow("exactly 1.5 %") << qsizetype(15) << qsizetype(1000) << "Ученик";
        QTest::newRow("14 : 432 against the strong computer")
            << qsizetype(14) << qsizetype(14 + 432 + 60) << "Ученик";
        QTest::newRow("36 : 134 against the weak computer")
            << qsizetype(36) << qsizetype(36 + 134 + 300) << "Знаток";
        QTest::newRow("4 %") << qsizetype(4) << qsizetype(100) << "Любитель";
        QTest::newRow("just under 12 %") << qsizetype(119) << qsizetype(1000) << "Знаток";
        QTest::newRow("12 %") << qsizetype(12) << qsizetype(100) << "Мастер";
        QTest::newRow("a third") << qsizetype(100) << qsizetype(300) << "Эрудит";
        QTest::newRow("35 %") << qsizetype(35) << qsizetype(100) << "Гений";
        QTest::newRow("all of it") << qsizetype(300) << qsizetype(300) << "Гений";
        // Own words stored during the game can take the points past what the
        // review listed at its start; the share stops at all of it.
        QTest::newRow("more than possible") << qsizetype(400) << qsizetype(300) << "Гений";
    }
    void rankOfAShare()
    {
        QFETCH(qsizetype, points);
        QFETCH(qsizetype, possible);
        QFETCH(QString, rank);
        QCOMPARE(GameRank::nameOf(points, possible), rank);
    }

    // The ladder climbs: each step asks for more than the one below it.
    void ladderClimbs()
    {
        const QList<GameRank::Step> &ladder = GameRank::ladder();
        QCOMPARE(ladder.first().permille, 0);
        for (qsizetype i = 1; i < ladder.size(); ++i)
            QVERIFY(ladder[i].permille > ladder[i - 1].permille);
        QCOMPARE(GameRank::text(3), QStringLiteral("ранг: Знаток"));
        QCOMPARE(GameRank::text(99), QStringLiteral("ранг: Новичок"));
    }

    // The possible points are every word the review lists: said by either
    // side or by nobody.
    void possiblePointsOfAReview()
    {
        GameReview review;
        review.player = {2, 7};
        review.computer = {3, 20};
        review.unsaid = {10, 45};
        QCOMPARE(GameRank::possiblePoints(review), qsizetype(72));
        QCOMPARE(GameRank::indexOf(review), 3); // 7 of 72: 9.7 %, Знаток
        QCOMPARE(GameRank::summary(review),
                 QStringLiteral("Ранг: Знаток — ваши очки: 7 из 72 возможных (9,7\u00A0%)"));
        review.hints = 2;
        QCOMPARE(GameRank::summary(review),
                 QStringLiteral("Ранг: Знаток — ваши очки: 7 из 72 возможных (9,7\u00A0%), "
                                "подсказок: 2"));
        // Nothing possible: no share to divide by.
        QCOMPARE(GameRank::summary(GameReview{}),
                 QStringLiteral("Ранг: Новичок — ваши очки: 0 из 0 возможных (0,0\u00A0%)"));
    }
};

QTEST_APPLESS_MAIN(TestGameRank)
#include "tst_gamerank.moc"
