#include "GameFixture.h"
#include "TimeText.h"

#include <QTest>

#include <cmath>

namespace {

const QString kTooShort = QStringLiteral("Слишком маленькое слово!");
const QString kAddQuestion =
    QStringLiteral("Добавить это слово в базу данных новых слов? Проверьте правильность ввода и "
                   "отсутствие знаков препинания.");
const QString kAddTitle = QStringLiteral("Добавление слова");
const QString kNothingToChoose =
    QStringLiteral("Файл mwords.dat не найден или пуст: главное слово выбрать не из чего.");

const QStringList kWords = {QStringLiteral("рот"), QStringLiteral("от")};

} // namespace

class TestGameStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newGameClickAndDialogLoad()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(1, QStringLiteral("порт"), QStringLiteral("5"), 1), StartOutcome::Started);
        f.say(QStringLiteral("от"));
        f.game->chooseLevel(3);
        f.resetRecording();

        f.game->beginNewGame();
        QCOMPARE(f.display.log,
                 (QStringList{QStringLiteral("BTime hidden"), QStringLiteral("Blitz=0")}));
        QVERIFY(f.game->state().gameOn); // only the dialog's load ends the game

        f.display.log.clear();
        f.game->resetNewGameSettings();
        QCOMPARE(f.display.log,
                 (QStringList{QStringLiteral("BTime hidden"), QStringLiteral("Blitz=0")}));
        const GameState &s = f.game->state();
        QVERIFY(!s.gameOn);
        QCOMPARE(s.timeLimit, 0.0);
        QCOMPARE(s.timeLeft, 0.0);
        QCOMPARE(s.weakComputer, 0);
        QCOMPARE(s.level, 1);

        f.display.log.clear();
        f.game->clearBoard();
        const QStringList expected = {QStringLiteral("Score1=Очки: 0"),
                                      QStringLiteral("Score2=Очки: 0"),
                                      QStringLiteral("clear List1"), QStringLiteral("clear List2"),
                                      QStringLiteral("Status=Ваш ход.../10")};
        QCOMPARE(f.display.log, expected);
        QCOMPARE(s.playerScore, 0);
        QCOMPARE(s.computerScore, 0);
        QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ"));

        // Cancelled: no game runs.
        f.resetRecording();
        f.say(QStringLiteral("рот"));
        f.game->pass();
        QCOMPARE(f.display.log, (QStringList{QStringLiteral("cue 4"), QStringLiteral("cue 4")}));

        f.game->chooseLevel(2);
        f.game->setWeakComputer(1);
        QCOMPARE(s.level, 2);
        QCOMPARE(s.weakComputer, 1);
    }

    void easyRefusesShortWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("empty") << "";
        QTest::newRow("three letters") << "пор";
        QTest::newRow("three blanks") << "   ";
    }

    void easyRefusesShortWords()
    {
        QFETCH(QString, word);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        QCOMPARE(f.start(1, word), StartOutcome::Refused);
        QCOMPARE(f.display.messages, QStringList{kTooShort});
        QCOMPARE(f.display.messageTitles, QStringList{QString()});
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(f.display.blitzInterval, 0);
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
    }

    void easyKnownWordStartsWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mainWord");
        QTest::newRow("as stored") << "порт"
                                   << "ПОРТ";
        QTest::newRow("in capitals") << "ПОРТ"
                                     << "ПОРТ";
        QTest::newRow("mixed case") << "пОрТ"
                                    << "ПОРТ";
        QTest::newRow("quoted entry with a comma") << "кот,пёс"
                                                   << "КОТ,ПЕС";
        QTest::newRow("in blanks") << "  ПОРТ "
                                   << "ПОРТ";
        QTest::newRow("ё as е") << "ЁЛКА"
                                << "ЕЛКА";
        QTest::newRow("four characters with a blank") << "ко т"
                                                      << "КО Т";
    }

    void easyKnownWordStartsWithoutAQuestion()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mainWord);
        GameFixture f(kWords, {QStringLiteral("порт"), QStringLiteral("\"кот,пес\""),
                               QStringLiteral("ко т"), QStringLiteral("елка")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        f.game->beginNewGame();
        f.game->resetNewGameSettings();
        f.game->clearBoard();
        f.game->state().usedWords.append(QStringLiteral("рот")); // from an earlier game
        f.resetRecording();

        QCOMPARE(f.game->start({QStringLiteral("0"), 1, typed}), StartOutcome::Started);
        QCOMPARE(f.display.log, (QStringList{QStringLiteral("cue 5"), QStringLiteral("Blitz=100"),
                                             QStringLiteral("MainWord=") + mainWord}));
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.game->state().usedCount(), 0);
        QCOMPARE(f.display.timerInterval, 0);
    }

    void easyNewWordIsAddedOnYes()
    {
        GameFixture f(kWords);
        QVERIFY(f.ready());
        f.writeBytes(QStringLiteral("mwords.dat"), DataFile::encode(QStringLiteral("порт")));
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(1, QStringLiteral(" КоШка  ")), StartOutcome::Started);
        QCOMPARE(f.display.questions, QStringList{kAddQuestion});
        QCOMPARE(f.display.questionTitles, QStringList{kAddTitle});
        // The last line had no line end: it is ended first.
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 DataFile::encode(QStringLiteral("порт\r\nкошка\r\n")));
        QCOMPARE(f.display.mainWord, QStringLiteral("КОШКА"));
        QCOMPARE(f.display.cues, QList<int>{Cue::NewGame});
        QVERIFY(f.game->state().gameOn);

        // Next time it is known.
        f.resetRecording();
        QCOMPARE(f.start(1, QStringLiteral("кошка")), StartOutcome::Started);
        QVERIFY(f.display.questions.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 DataFile::encode(QStringLiteral("порт\r\nкошка\r\n")));
    }

    void easyNewWordWithAMissingFileCreatesIt()
    {
        GameFixture f(kWords, GameFixture::NoMainWordsFile{});
        QVERIFY(f.ready());
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(1, QStringLiteral("12345")), StartOutcome::Started);
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), QByteArray("12345\r\n"));
        QCOMPARE(f.display.mainWord, QStringLiteral("12345"));
    }

    void easyNewWordRefusedOnNo()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        f.display.answers.enqueue(false);
        QCOMPARE(f.start(1, QStringLiteral("кошка")), StartOutcome::Refused);
        QCOMPARE(f.display.questions, QStringList{kAddQuestion});
        QVERIFY(f.display.messages.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(!f.game->state().gameOn);
    }

    void easyRefusesWhatTheListCannotHold_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("comma") << "кот,пёс";
        QTest::newRow("leading double quote") << "\"кошка";
        QTest::newRow("not in Windows-1251") << "ωмега";
    }

    void easyRefusesWhatTheListCannotHold()
    {
        QFETCH(QString, word);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(1, word), StartOutcome::Refused);
        QCOMPARE(f.display.messages.size(), 1);
        QVERIFY(f.display.messages.first().startsWith(
            QStringLiteral("Это слово нельзя записать в список главных слов")));
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(!f.game->state().gameOn);
    }

    void easyUnreadableListIsReported()
    {
        GameFixture f(kWords, GameFixture::NoMainWordsFile{});
        QVERIFY(f.ready());
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("mwords.dat")));
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(1, QStringLiteral("кошка")), StartOutcome::Refused);
        QCOMPARE(f.display.messages.size(), 1);
        QVERIFY(f.display.messages.first().contains(QStringLiteral("mwords.dat")));
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QVERIFY(!f.game->state().gameOn);
    }

    void mediumDrawsAnEntry_data()
    {
        QTest::addColumn<float>("r");
        QTest::addColumn<QString>("mainWord");
        // Five entries: index = r * 4 + 1, a half to the even neighbour.
        QTest::newRow("r 0: first") << 0.0f << "АААА";
        QTest::newRow("1.5 to 2") << 0.125f << "ББББ";
        // In single precision the sum lands on the half itself.
        QTest::newRow("just below 1.5, single precision") << std::nextafter(0.125f, 0.0f) << "ББББ";
        QTest::newRow("2.5 to 2") << 0.375f << "ББББ";
        QTest::newRow("just above 2.5, single precision") << std::nextafter(0.375f, 1.0f) << "ББББ";
        QTest::newRow("clearly above 2.5") << 0.376f << "ВВВВ";
        QTest::newRow("3 exactly") << 0.5f << "ВВВВ";
        QTest::newRow("3.5 to 4") << 0.625f << "ГГГГ";
        QTest::newRow("4.5 to 4") << 0.875f << "ГГГГ";
        QTest::newRow("just below 1: last") << std::nextafter(1.0f, 0.0f) << "ДДДД";
    }

    void mediumDrawsAnEntry()
    {
        QFETCH(float, r);
        QFETCH(QString, mainWord);
        GameFixture f(kWords,
                      {QStringLiteral("аааа"), QStringLiteral("бббб"), QStringLiteral("вввв"),
                       QStringLiteral("гггг"), QStringLiteral("дддд")});
        QVERIFY(f.ready());
        f.setScriptedDraws({r});
        QCOMPARE(f.start(2), StartOutcome::Started);
        QCOMPARE(f.drawsTaken, 1);
        const QStringList tail = f.display.log.mid(f.display.log.indexOf(QStringLiteral("cue 5")));
        QCOMPARE(tail, (QStringList{QStringLiteral("cue 5"), QStringLiteral("Blitz=100"),
                                    QStringLiteral("MainWord=") + mainWord}));
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.display.timerInterval, 0);
    }

    void mediumWithOneEntryAlwaysTakesIt()
    {
        // Blank lines are no entries.
        GameFixture f(kWords, {QString(), QStringLiteral("порт"), QString()});
        QVERIFY(f.ready());
        for (const int msecs : {0, 1000, 43200500, 86399999}) {
            f.game->setClock([msecs] { return msecs; });
            f.display.mainWord.clear();
            QCOMPARE(f.start(2), StartOutcome::Started);
            QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ"));
        }
    }

    void mediumSeedsFromWholeSecondsSinceMidnight()
    {
        GameFixture f(kWords, {QStringLiteral("порт"), QStringLiteral("сорт")});
        QVERIFY(f.ready());
        f.setScriptedDraws({0.0f, 0.0f});
        f.game->setClock([] { return 3600999; });
        QCOMPARE(f.start(2), StartOutcome::Started);
        RandomSource seeded;
        seeded.seed(3600.0f);
        const float expected = seeded.next();
        QCOMPARE(f.game->random().next(), expected);

        // The easy and hard levels leave the source alone.
        GameFixture g(kWords, {QStringLiteral("порт")});
        QVERIFY(g.ready());
        g.game->setClock([] { return 3600999; });
        QCOMPARE(g.start(1, QStringLiteral("порт")), StartOutcome::Started);
        QCOMPARE(g.start(3), StartOutcome::Started);
        QCOMPARE(g.game->random().next(), RandomSource().next());
    }

    void mediumAndHardRefuseWithoutEntries_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("medium, missing") << 2 << false << QStringList{};
        QTest::newRow("medium, empty") << 2 << true << QStringList{};
        QTest::newRow("medium, blank lines") << 2 << true << QStringList{"", "  ", ""};
        QTest::newRow("hard, missing") << 3 << false << QStringList{};
        QTest::newRow("hard, empty") << 3 << true << QStringList{};
        QTest::newRow("hard, blank lines") << 3 << true << QStringList{"", ""};
    }

    void mediumAndHardRefuseWithoutEntries()
    {
        QFETCH(int, level);
        QFETCH(bool, fileExists);
        QFETCH(QStringList, lines);
        GameFixture f(kWords, lines);
        QVERIFY(f.ready());
        if (!fileExists)
            QVERIFY(QFile::remove(f.path(QStringLiteral("mwords.dat"))));
        f.display.mainWord = QStringLiteral("ПРЕЖНЕЕ");
        QCOMPARE(f.start(level, QString(), QStringLiteral("5")), StartOutcome::Refused);
        QCOMPARE(f.display.cues, QList<int>{Cue::NewGame});
        QCOMPARE(f.display.messages, QStringList{kNothingToChoose});
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(f.display.mainWord, QStringLiteral("ПРЕЖНЕЕ"));
        QCOMPARE(f.display.blitzInterval, 0);
        QCOMPARE(f.display.timerInterval, 0);
        f.game->countdownTick();
        f.game->pass();
        QCOMPARE(f.display.cues, (QList<int>{Cue::NewGame, Cue::Illegal}));
    }

    void hardPicksTheEntryWithTheMostWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("mainWord");

        const QStringList four = {"рот", "тор", "кот", "ток"};
        QTest::newRow("most words")
            << QStringList{"рот", "тор", "ток"} << QStringList{"кот", "порт"} << "ПОРТ";
        QTest::newRow("tie: the first")
            << four << QStringList{"порт", "кот", "торк", "корт"} << "ТОРК";
        QTest::newRow("tie: the first, other order")
            << four << QStringList{"порт", "корт", "торк"} << "КОРТ";
        QTest::newRow("all zero: entry 1")
            << QStringList{"кит"} << QStringList{"порт", "сорт"} << "ПОРТ";
        QTest::newRow("the entry itself does not count")
            << QStringList{"порт", "порт", "рот"} << QStringList{"порт", "тропа"} << "ТРОПА";
        QTest::newRow("duplicates count")
            << QStringList{"кот", "кот", "рот"} << QStringList{"порт", "скот"} << "СКОТ";
    }

    void hardPicksTheEntryWithTheMostWords()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, entries);
        QFETCH(QString, mainWord);
        GameFixture f(words, entries);
        QVERIFY(f.ready());
        f.setScriptedDraws({});
        QCOMPARE(f.start(3, QStringLiteral("игнор")), StartOutcome::Started);
        const QStringList tail = f.display.log.mid(f.display.log.indexOf(QStringLiteral("cue 5")));
        QCOMPARE(tail, (QStringList{QStringLiteral("cue 5"), QStringLiteral("MainWord=") + mainWord,
                                    QStringLiteral("Blitz=100"), QStringLiteral("Timer=500")}));
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.drawsTaken, 0);
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.messages.isEmpty());
    }

    void timeTextAtTheStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::newRow("30") << "30" << 30.0;
        QTest::newRow("12abc") << "12abc" << 12.0;
        QTest::newRow("blanks") << " 1 2 " << 12.0;
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("0") << "0" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("negative") << "-3" << 0.0;
        QTest::newRow("negative zero") << "-0" << 0.0;
        QTest::newRow("capped") << "1e308" << TimeText::MaxLimit;
    }

    void timeTextAtTheStart()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(1, QStringLiteral("порт"), text), StartOutcome::Started);
        QCOMPARE(f.game->state().timeLimit, limit);
        QCOMPARE(f.game->state().timeLeft, limit);
        QCOMPARE(f.display.bTimeVisible, limit > 0);
        if (limit > 0) {
            QCOMPARE(f.display.bTimeText, TimeText::format(limit, QLocale::system()));
            const qsizetype shown = f.display.log.indexOf(QStringLiteral("BTime shown"));
            QVERIFY(shown >= 0);
            QVERIFY(shown < f.display.log.indexOf(QStringLiteral("cue 5")));
        } else {
            QVERIFY(f.display.bTimeText.isEmpty());
        }
    }

    void noLevelSelectedStartsNothing()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(0, QStringLiteral("порт")), StartOutcome::Refused);
        QVERIFY(!f.game->state().gameOn);
        QVERIFY(f.display.cues.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGameStart)
#include "tst_gamestart.moc"
