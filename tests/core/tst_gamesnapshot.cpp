// A game under way kept as text and read back: every field as it was, and
// a text that is damaged or does not add up refused whole.
#include "GameSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The base game has to add up by itself, since each refusal row spoils one part of it. The scores
// are the letters of the words said: слон 4 and нос 3 make the player's 7, корова makes the
// computer's 6. Change a word here and its score must change too.
GameSnapshot aGame()
{
    GameSnapshot s;
    s.level = Level::Medium;
    s.strength = Strength::Weak;
    s.timeLimit = 30;
    s.timeLeft = 12.5;
    s.mainWord = QStringLiteral("КРОНСЛОВ");
    s.words = {{QStringLiteral("слон"), Speaker::Player},
               {QStringLiteral("корова"), Speaker::Computer},
               {QStringLiteral("нос"), Speaker::Player}};
    s.playerScore = 7;
    s.computerScore = 6;
    s.hints = 2;
    // The 250 milliseconds show whether the text keeps the start time finer than whole seconds.
    s.startedAt = QDateTime(QDate(2026, 12, 19), QTime(15, 43, 7, 250));
    return s;
}

// The game's text with one field changed.
QByteArray with(const QString &field, const QJsonValue &value)
{
    // The field is put into the text and not into the struct, so values the struct could not hold,
    // such as level 1.5, can be tried. A key the object lacks is added, so a misspelt name would
    // leave the real field as it was.
    QJsonObject o = QJsonDocument::fromJson(aGame().toJson()).object();
    o.insert(field, value);
    return QJsonDocument(o).toJson();
}

} // namespace

class TestGameSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackAsItWas_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("a medium game, weak, with a limit") << 0;
        QTest::newRow("no word said yet") << 1;
        QTest::newRow("the word of the day, a replay") << 2;
        QTest::newRow("from the archive") << 3;
    }
    void readsBackAsItWas()
    {
        QFETCH(int, variant);
        GameSnapshot s = aGame();
        if (variant == 1) {
            // Words, scores and times go to zero together: scores without words, or time left
            // above the limit, would be refused on reading.
            s.words.clear();
            s.playerScore = s.computerScore = 0;
            s.timeLimit = s.timeLeft = 0;
        } else if (variant == 2) {
            s.dailyDate = QDate(2026, 12, 19);
            s.dailyReplay = true;
        } else if (variant == 3) {
            s.dailyDate = QDate(2026, 11, 30);
            s.archive = true;
        }
        const std::optional<GameSnapshot> back = GameSnapshot::fromJson(s.toJson());
        // A failed QVERIFY returns from the test, so the empty optional is not dereferenced below.
        QVERIFY(back);
        QVERIFY(*back == s);
        // Compared again apart from the whole, because a failing QCOMPARE prints both values.
        QCOMPARE(back->words.size(), s.words.size());
        QCOMPARE(back->startedAt, s.startedAt);
    }

    void refusesWhatDoesNotAddUp_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"version\":1,");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("a newer game's") << with(QStringLiteral("version"), 2);
        QTest::newRow("no such level") << with(QStringLiteral("level"), 4);
        // Cut to a whole number, 1.5 would pass for level 1.
        QTest::newRow("a level in halves") << with(QStringLiteral("level"), 1.5);
        QTest::newRow("no such strength") << with(QStringLiteral("strength"), "medium");
        QTest::newRow("more time left than the limit") << with(QStringLiteral("timeLeft"), 31);
        QTest::newRow("a negative limit") << with(QStringLiteral("timeLimit"), -1);
        QTest::newRow("no main word") << with(QStringLiteral("mainWord"), "");
        QTest::newRow("the player's score off by one") << with(QStringLiteral("playerScore"), 8);
        // QJsonValue() is null, so the key stays in the text with a null value, which must not be
        // read as a score of 0.
        QTest::newRow("the computer's score missing")
            << with(QStringLiteral("computerScore"), QJsonValue());
        QTest::newRow("a word said twice")
            << with(QStringLiteral("words"),
                    QJsonArray{QJsonArray{"слон", "player"}, QJsonArray{"слон", "computer"}});
        QTest::newRow("a word of nobody")
            << with(QStringLiteral("words"), QJsonArray{QJsonArray{"слон", "nobody"}});
        QTest::newRow("a bad start") << with(QStringLiteral("startedAt"), "вчера");
        QTest::newRow("a bad day") << with(QStringLiteral("dailyDate"), "2026-13-40");
        // The base game has no dailyDate, so the archive mark stands alone here.
        QTest::newRow("an archive game without its day") << with(QStringLiteral("archive"), true);
        QTest::newRow("negative hints") << with(QStringLiteral("hints"), -1);
    }
    void refusesWhatDoesNotAddUp()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!GameSnapshot::fromJson(json));
    }
};

QTEST_APPLESS_MAIN(TestGameSnapshot)
#include "tst_gamesnapshot.moc"
