// The ways a game gets its main word, each on its own, from a list given as
// bytes: no game, no window and no file.
#include "DailyMainWord.h"
#include "DailyWord.h"
#include "DataFile.h"
#include "DrawnMainWord.h"
#include "TypedMainWord.h"

#include <QSet>
#include <QTest>

namespace {

// Builds a list as it would be read from disk, each line encoded and ended with CR LF. An empty
// string becomes a blank line, which is how the tests put gaps into a list.
MainWordsRead listOf(const QStringList &lines)
{
    MainWordsRead read;
    read.status = MainWordsRead::Status::Ok;
    for (const QString &line : lines)
        read.bytes += DataFile::encode(line) + "\r\n";
    return read;
}

// A missing list is kept apart from an unreadable one because the sources treat them differently:
// a typed word is still asked about, while the drawn and the daily word are refused.
MainWordsRead missing()
{
    MainWordsRead read;
    read.status = MainWordsRead::Status::Missing;
    read.error = QStringLiteral("Не удалось открыть файл mwords.dat: файл не найден");
    return read;
}

// Here the error text has to reach the player: the tests look for it in the refusals of all three
// sources.
MainWordsRead unreadable()
{
    MainWordsRead read;
    read.status = MainWordsRead::Status::Failed;
    read.error = QStringLiteral("Не удалось открыть файл mwords.dat: нет доступа");
    return read;
}

// Dates counted before, and every date asked about.
struct Ledger : DailyLedger {
    QSet<QDate> dates;
    // Mutable because counted() is const, yet each date asked about must be noted for the test to
    // check.
    mutable QList<QDate> asked;
    bool counted(const QDate &date) const override
    {
        asked << date;
        return dates.contains(date);
    }
};

using Kind = MainWordDecision::Kind;

} // namespace

// Test data columns store their values through Qt's meta-type system, which this makes the type
// known to. The macro belongs at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MainWordsRead)

class TestMainWordSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<MainWordsRead>("list");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message"); // part of it

        // The blank line sits between the two words, so finding "кронслов" shows that the search
        // goes on past it.
        const MainWordsRead list =
            listOf({QStringLiteral("порт"), QString(), QStringLiteral("кронслов")});
        // The kinds travel as plain integers, which need no meta-type of their own in the data
        // table.
        const int chosen = int(Kind::Chosen);
        const int asking = int(Kind::Asking);
        const int refused = int(Kind::Refused);
        QTest::newRow("in the list") << "порт" << list << chosen << "порт"
                                     << "";
        QTest::newRow("in the list, typed in capitals and blanks")
            << "  КРОНСЛОВ " << list << chosen << "кронслов"
            << "";
        QTest::newRow("new: asked about") << "спорт" << list << asking << "спорт"
                                          << "";
        QTest::newRow("new, no list yet: asked about") << "спорт" << missing() << asking << "спорт"
                                                       << "";
        // Refused rows expect an empty word: a refusal hands back no text that a caller could
        // start a game with.
        QTest::newRow("three letters") << "кот" << list << refused << ""
                                       << "Слишком маленькое";
        QTest::newRow("longer than any word") << QString(32, u'а') << list << refused << ""
                                              << "Слишком длинное слово";
        QTest::newRow("digits") << "12345" << list << refused << ""
                                << "только буквы";
        QTest::newRow("mixed alphabets") << "портx" << list << refused << ""
                                         << "смешаны";
        QTest::newRow("list there but unreadable") << "порт" << unreadable() << refused << ""
                                                   << "нет доступа";
        QTest::newRow("cannot be a line of the list")
            << QStringLiteral("ωмега") << list << refused << ""
            << "нельзя записать";
    }

    void typed()
    {
        QFETCH(QString, typed);
        QFETCH(MainWordsRead, list);
        QFETCH(int, kind);
        QFETCH(QString, word);
        QFETCH(QString, message);
        const MainWordDecision decision = TypedMainWord::decide(typed, list);
        QCOMPARE(int(decision.kind), kind);
        QCOMPARE(decision.word, word);
        // Every string contains the empty one, so this check alone would let an unexpected message
        // through in the rows that expect none. The comparison of emptiness after it closes that
        // gap.
        QVERIFY2(decision.message.contains(message), qPrintable(decision.message));
        QCOMPARE(decision.message.isEmpty(), message.isEmpty());
        // Only a decision to ask carries a question; a title on a chosen or refused word would be
        // an error.
        QCOMPARE(decision.question.title.isEmpty(), kind != int(Kind::Asking));
    }

    // The draw falls on the entries evenly, each rounded to the nearest, and
    // never past either end, however long the list.
    void drawn()
    {
        // With five entries the index is the draw times 4, rounded: 0.12 gives 0.48 and entry 0,
        // 0.13 gives 0.52 and entry 1, 0.5 gives exactly 2, and 0.9999 gives 3.9996 and entry 4.
        // With a single entry the factor is 0, so any draw lands on it.
        const QStringList five = {"а", "б", "в", "г", "д"};
        QCOMPARE(DrawnMainWord::pick(five, 0.0f), QStringLiteral("а"));
        QCOMPARE(DrawnMainWord::pick(five, 0.12f), QStringLiteral("а"));
        QCOMPARE(DrawnMainWord::pick(five, 0.13f), QStringLiteral("б"));
        QCOMPARE(DrawnMainWord::pick(five, 0.5f), QStringLiteral("в"));
        QCOMPARE(DrawnMainWord::pick(five, 0.9999f), QStringLiteral("д"));
        QCOMPARE(DrawnMainWord::pick({QStringLiteral("одно")}, 0.7f), QStringLiteral("одно"));
        QStringList huge;
        for (int i = 0; i < 20000001; ++i)
            huge.append(QString());
        // A float holds whole numbers exactly only up to 16777216, and this list is longer, so the
        // index may come out one off. Both of the last two entries therefore hold the expected
        // text. The draw 0.99999999f is itself rounded to 1.0f, which makes this the test of the
        // upper end.
        huge[huge.size() - 2] = huge.last() = QStringLiteral("в конце");
        QCOMPARE(DrawnMainWord::pick(huge, 0.99999999f), QStringLiteral("в конце"));
        QCOMPARE(DrawnMainWord::seedOf(0), 0.0f);
        // The seed drops the last three digits instead of rounding: 59999 gives 59, not 60.
        QCOMPARE(DrawnMainWord::seedOf(59999), 59.0f);
        QCOMPARE(DrawnMainWord::seedOf(86399999), 86399.0f);
    }

    // The medium level's decision: the list's trouble told, and the draw
    // asked for only when there is an entry to fall on (it seeds the game's
    // generator, which the weak computer draws from afterwards).
    void drawnDecision_data()
    {
        QTest::addColumn<MainWordsRead>("list");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("draws");
        // Taken from the code under test, so a change of wording there does not break these rows.
        // A missing list and one of blank lines share this message; an unreadable list keeps its
        // own.
        const QString none = MainWordDecision::noMainWords().message;
        QTest::newRow("entries") << listOf({"", "кот", "порт"}) << int(Kind::Chosen) << "порт"
                                 << "" << 1;
        QTest::newRow("blank lines") << listOf({"", "  "}) << int(Kind::Refused) << "" << none << 0;
        QTest::newRow("missing") << missing() << int(Kind::Refused) << "" << none << 0;
        QTest::newRow("unreadable")
            << unreadable() << int(Kind::Refused) << "" << unreadable().error << 0;
    }

    void drawnDecision()
    {
        QFETCH(MainWordsRead, list);
        QFETCH(int, kind);
        QFETCH(QString, word);
        QFETCH(QString, message);
        QFETCH(int, draws);
        int asked = 0;
        // The draw is handed over as a function so that decide() can leave it uncalled. The
        // counter shows whether it was called, and 0.99 falls on the last entry, "порт".
        const MainWordDecision decision = DrawnMainWord::decide(list, [&asked] {
            ++asked;
            return 0.99f;
        });
        QCOMPARE(int(decision.kind), kind);
        QCOMPARE(decision.word, word);
        QCOMPARE(decision.message, message);
        QCOMPARE(asked, draws);
    }

    // A date counted before does not stop the game: the word is chosen as usual and only the
    // replay flag changes. Unlike the drawn word, the daily word reports a missing list with the
    // error of the read.
    void daily_data()
    {
        QTest::addColumn<MainWordsRead>("delivered");
        QTest::addColumn<bool>("countedBefore");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("replay");
        QTest::addColumn<QString>("message");

        const MainWordsRead list =
            listOf({QStringLiteral("порт"), QStringLiteral("сорт"), QStringLiteral("кронслов")});
        QTest::newRow("first game of the date")
            << list << false << int(Kind::Chosen) << false << "";
        QTest::newRow("date counted: a replay") << list << true << int(Kind::Chosen) << true << "";
        QTest::newRow("no list") << missing() << false << int(Kind::Refused) << false
                                 << "файл не найден";
        QTest::newRow("unreadable list")
            << unreadable() << false << int(Kind::Refused) << false << "нет доступа";
        QTest::newRow("blank lines only")
            << listOf({QString(), QString()}) << false << int(Kind::Refused) << false
            << "список главных слов пуст";
    }

    void daily()
    {
        QFETCH(MainWordsRead, delivered);
        QFETCH(bool, countedBefore);
        QFETCH(int, kind);
        QFETCH(bool, replay);
        QFETCH(QString, message);
        const QDate day(2026, 12, 19);
        Ledger ledger;
        if (countedBefore)
            ledger.dates.insert(day);
        // The day before is counted in every row, so the rows without a replay also show that a
        // neighbouring date is not mistaken for this one.
        ledger.dates.insert(day.addDays(-1));
        const DailyMainWord::Decision decision = DailyMainWord::decide(day, delivered, ledger);
        QCOMPARE(int(decision.word.kind), kind);
        QCOMPARE(decision.replay, replay);
        QCOMPARE(decision.date, day);
        QVERIFY2(decision.word.message.contains(message), qPrintable(decision.word.message));
        QCOMPARE(decision.word.message.isEmpty(), message.isEmpty());
        if (kind == int(Kind::Chosen)) {
            QCOMPARE(decision.word.word, DailyWord::wordOf(day, delivered.items()));
            // The ledger is asked once, about this date and no other. Refused rows are left out,
            // so the test lays down nothing about the ledger there.
            QCOMPARE(ledger.asked, QList<QDate>{day});
        }
    }

    // Every day of a cycle gives another of the list's words, whatever the
    // player's own words; the ledger answers for each date alone.
    void dailyCycle()
    {
        const QStringList words = {"порт", "сорт", "кронслов", "сковорода", "корова"};
        const MainWordsRead list = listOf(words);
        Ledger ledger;
        QSet<QString> seen;
        // Five words times three gives a start 15 days after the epoch, a whole number of list
        // lengths, so the five days that follow stay within one cycle.
        const QDate first = DailyWord::epoch().addDays(words.size() * 3);
        for (int d = 0; d < words.size(); ++d) {
            const auto decision = DailyMainWord::decide(first.addDays(d), list, ledger);
            QCOMPARE(decision.word.kind, Kind::Chosen);
            seen.insert(decision.word.word);
        }
        // Five days and five different words: a word given twice would leave the set smaller than
        // the list.
        QCOMPARE(seen.size(), words.size());
    }
};

QTEST_GUILESS_MAIN(TestMainWordSources)
#include "tst_mainwordsources.moc"
