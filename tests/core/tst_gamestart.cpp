/*
 * Checks how a game starts at each level, and what a start leaves of the game before it. A test
 * builds a GameFixture from the words that may be said and the lines of mwords.dat, starts a game,
 * then compares the outcome, the state, the bytes of the file and what the recording display was
 * told, often in exact order. Easy plays the typed word and asks before adding an unknown one,
 * medium draws an entry, and hard takes the entry that yields the most words. An answer to the
 * question must be queued before the start, and the recording is reset where earlier events would
 * blur the comparison.
 */
#include "DataFile.h"
#include "GameFixture.h"
#include "TimeText.h"
#include "TypedWord.h"

#include <QTest>

#include <cmath>

namespace {

// The texts shown to the player are compared whole, so a change of wording in the game has to be
// made here too.
const QString kTooShort = QStringLiteral("Слишком маленькое слово!");
const QString kAddQuestion =
    QStringLiteral("Добавить это слово в базу данных новых слов? Проверьте правильность ввода и "
                   "отсутствие знаков препинания.");
const QString kAddTitle = QStringLiteral("Добавление слова");
const QString kNothingToChoose =
    QStringLiteral("Файл mwords.dat не найден или пуст: главное слово выбрать не из чего.");

// Both words can be made from порт. When the player says "от", "рот" is left for the computer's
// answer, which is why a game cut short after one move holds two words.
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
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("5"), Strength::Weak),
                 StartOutcome::Started);
        f.say(QStringLiteral("от"));
        // The start and the first move are dropped from the record, so the log below holds what
        // opening the dialog does and nothing else.
        f.resetRecording();

        // The dialog opened: the countdown stops, the game ends, the settings
        // are the defaults a new dialog shows, the board is cleared.
        f.game->askForNewGame();
        // The log is compared whole and in order, so the countdown must be hidden and the ticking
        // stopped twice, before the scores, the lists and the status are reset.
        const QStringList expected = {
            QStringLiteral("countdown hidden"),     QStringLiteral("ticking stopped"),
            QStringLiteral("countdown hidden"),     QStringLiteral("ticking stopped"),
            QStringLiteral("score Player Очки: 0"), QStringLiteral("score Computer Очки: 0"),
            QStringLiteral("lists cleared"),        QStringLiteral("status YourMove Ваш ход...")};
        QCOMPARE(f.display.log, expected);
        const GameState &s = f.game->state();
        QVERIFY(!s.gameOn);
        QCOMPARE(f.results.size(), 1);
        QCOMPARE(f.results[0].ending, GameEnding::CutShortByNewGame);
        // The game ran with a limit of 5 and Strength::Weak, so 0.0 and Strong show that the
        // settings were reset and not carried over.
        QCOMPARE(s.timeLimit, 0.0);
        QCOMPARE(s.timeLeft, 0.0);
        QCOMPARE(s.strength, Strength::Strong);
        QCOMPARE(s.level, Level::Easy);
        QCOMPARE(s.playerScore, 0);
        QCOMPARE(s.computerScore, 0);
        // The main word of the ended game stays on the display, although the lists and scores are
        // cleared.
        QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ"));

        // Cancelled: no game runs.
        f.resetRecording();
        // "рот" can be made from порт and would be a fair move in a running game. Here the word
        // and the pass each give the Illegal cue and change nothing else on the display.
        f.say(QStringLiteral("рот"));
        f.game->pass();
        QCOMPARE(f.display.log,
                 (QStringList{QStringLiteral("cue Illegal"), QStringLiteral("cue Illegal")}));
    }

    // A start is one call from any state: over a running timed game it cuts
    // that game short and leaves nothing of it, neither its limit nor its
    // board.
    void startOverARunningGame()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("5")),
                 StartOutcome::Started);
        f.say(QStringLiteral("от"));
        // Makes sure there is a word on the board and a countdown in view first; otherwise the
        // checks for an empty board and a hidden countdown would pass without proving anything.
        QVERIFY(!f.display.playerWords.isEmpty());
        QVERIFY(f.display.countdownVisible);

        // The settings name a level and nothing more, so the limit falls back to 0 and the 5 of
        // the first game must not show through. Medium needs no typed word: it draws from the one
        // entry, порт.
        QCOMPARE(f.game->start(NewGameSettings{Level::Medium}), StartOutcome::Started);
        QCOMPARE(f.results.size(), 1);
        QCOMPARE(f.results[0].ending, GameEnding::CutShortByNewGame);
        QCOMPARE(f.results[0].words.size(), 2);
        QVERIFY(f.display.playerWords.isEmpty() && f.display.computerWords.isEmpty());
        QCOMPARE(f.display.playerScore, QStringLiteral("Очки: 0"));
        QVERIFY(!f.display.countdownVisible);
        QCOMPARE(f.game->state().timeLimit, 0.0);
        QCOMPARE(f.game->state().level, Level::Medium);
        QVERIFY(f.game->state().gameOn);
    }

    // The start plays what its source decided, whatever the list says: a
    // word chosen starts at once, even one the list lacks, and a refusal
    // tells its message, a running game cut short all the same.
    void startPlaysTheDecisionGiven_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("easy, chosen") << 1 << true;
        QTest::newRow("medium, chosen") << 2 << true;
        QTest::newRow("easy, refused") << 1 << false;
        QTest::newRow("medium, refused") << 2 << false;
    }

    void startPlaysTheDecisionGiven()
    {
        QFETCH(int, level);
        QFETCH(bool, chosen);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.resetRecording();
        // The settings carry no main word, so ТРОПА on the display can have come from the decision
        // alone. The same holds at medium, where a word would otherwise be drawn from the list.
        NewGameSettings settings;
        settings.level = static_cast<Level>(level);
        const MainWordDecision decision = chosen
                                              ? MainWordDecision::chosen(QStringLiteral("тропа"))
                                              : MainWordDecision::refused(QStringLiteral("Нет."));
        QCOMPARE(f.game->start(settings, decision),
                 chosen ? StartOutcome::Started : StartOutcome::Refused);
        QCOMPARE(f.results.size(), 1);
        QCOMPARE(f.results[0].ending, GameEnding::CutShortByNewGame);
        QCOMPARE(f.game->state().gameOn, chosen);
        QCOMPARE(f.display.messages, chosen ? QStringList{} : QStringList{"Нет."});
        if (chosen)
            QCOMPARE(f.display.mainWord, QStringLiteral("ТРОПА"));
        // Nothing was asked, nothing added to the list.
        QVERIFY(!f.game->isConfirmationWaiting());
        // The list is asked about тропа after the start. The answer Asking means that the word is
        // still unknown, so playing a chosen word did not write it to the list. Had it been added,
        // no question would be needed.
        QCOMPARE(f.game
                     ->decideMainWord(NewGameSettings{Level::Easy, Strength::Strong,
                                                      QStringLiteral("0"), QStringLiteral("тропа")})
                     .kind,
                 MainWordDecision::Kind::Asking);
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
        // Three letters are the longest word refused for length, since the four of порт are
        // accepted elsewhere. The refusal comes before any question, so no answer is queued. The
        // file is compared byte by byte, which would show even a rewrite that kept the same
        // entries.
        QFETCH(QString, word);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        QCOMPARE(f.start(Level::Easy, word), StartOutcome::Refused);
        QCOMPARE(f.display.messages, QStringList{kTooShort});
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QVERIFY(!f.game->state().gameOn);
        QVERIFY(!f.display.ticking);
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
    }

    // A typed word is matched to the list after trimming blanks, ignoring case and taking ё as е.
    // So "ЁЛКА" finds the stored елка, and the main word shown is ЕЛКА, without the ё.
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
        QTest::newRow("in blanks") << "  ПОРТ "
                                   << "ПОРТ";
        QTest::newRow("ё as е") << "ЁЛКА"
                                << "ЕЛКА";
    }

    void easyKnownWordStartsWithoutAQuestion()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mainWord);
        // The entries with a quote, a comma and an inner blank stand between the good ones, so
        // елка must be found past them.
        GameFixture f(kWords, {QStringLiteral("порт"), QStringLiteral("\"кот,пес\""),
                               QStringLiteral("ко т"), QStringLiteral("елка")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        // The dialog is opened before the recording is reset, so the clearing of the board stays
        // out of the log and the three events below belong to the start itself. The planted word
        // must be forgotten by the start: if it stayed, usedCount() would be 1 and the word could
        // not be said in the new game.
        f.game->askForNewGame();
        f.plantSaid(QStringLiteral("рот")); // from an earlier game
        f.resetRecording();

        QCOMPARE(f.game->start({Level::Easy, Strength::Strong, QStringLiteral("0"), typed}),
                 StartOutcome::Started);
        QCOMPARE(f.display.log,
                 (QStringList{QStringLiteral("cue NewGame"), QStringLiteral("ticking"),
                              QStringLiteral("main word ") + mainWord}));
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.game->state().usedCount(), 0);
        QVERIFY(!f.display.openingScheduled);
    }

    void easyNewWordIsAddedOnYes()
    {
        GameFixture f(kWords);
        QVERIFY(f.ready());
        // Overwrites the file with a last line that has no line end. Appending straight to it
        // would join the two words into порткошка.
        f.writeBytes(QStringLiteral("mwords.dat"), DataFile::encode(QStringLiteral("порт")));
        // The question is put and answered within the call to start, so the answer has to be
        // waiting before it.
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, QStringLiteral(" КоШка  ")), StartOutcome::Started);
        QCOMPARE(f.display.questions, QStringList{kAddQuestion});
        QCOMPARE(f.display.questionTitles, QStringList{kAddTitle});
        // The last line had no line end: it is ended first.
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 DataFile::encode(QStringLiteral("порт\r\nкошка\r\n")));
        QCOMPARE(f.display.mainWord, QStringLiteral("КОШКА"));
        QCOMPARE(f.display.cues, QList<Cue>{Cue::NewGame});
        QVERIFY(f.game->state().gameOn);

        // Next time it is known.
        f.resetRecording();
        // No answer is queued this time, and the file must keep one line for кошка and not gain a
        // second.
        QCOMPARE(f.start(Level::Easy, QStringLiteral("кошка")), StartOutcome::Started);
        QVERIFY(f.display.questions.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 DataFile::encode(QStringLiteral("порт\r\nкошка\r\n")));
    }

    void easyNewWordWithAMissingFileCreatesIt()
    {
        // With no file there is no last line to end, so the new file begins with the word itself
        // and holds no blank line before it.
        GameFixture f(kWords, GameFixture::NoMainWordsFile{});
        QVERIFY(f.ready());
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("кошка")), StartOutcome::Started);
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 DataFile::encode(QStringLiteral("кошка\r\n")));
        QCOMPARE(f.display.mainWord, QStringLiteral("КОШКА"));
    }

    void easyNewWordRefusedOnNo()
    {
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        // A no refuses the start in silence: no message, no cue and no change to the file. A
        // refusal that the player did not choose, such as that of a short word, does show a
        // message.
        f.display.answers.enqueue(false);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("кошка")), StartOutcome::Refused);
        QCOMPARE(f.display.questions, QStringList{kAddQuestion});
        QVERIFY(f.display.messages.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(!f.game->state().gameOn);
    }

    void easyRefusesWhatTheListCannotHold_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("why");
        const QString notLetters = QStringLiteral("В главном слове могут быть только буквы!");
        const QString mixed = QStringLiteral("В главном слове смешаны русские и латинские буквы!");
        QTest::newRow("comma") << "кот,пёс" << notLetters;
        QTest::newRow("leading double quote") << "\"кошка" << notLetters;
        // The Greek omega is a letter, but Windows-1251 has no place for it. The word is refused
        // for the encoding, with a message of its own, and not for mixed letters.
        QTest::newRow("not in Windows-1251")
            << "ωмега" << QStringLiteral("Это слово нельзя записать в список главных слов");
        // Main words are words: letters alone.
        QTest::newRow("digits") << "12345" << notLetters;
        // The numero sign, the en dash, the angle quotes and the soft hyphen all exist in
        // Windows-1251, so the file could hold them. It is the rule of letters that must refuse
        // them.
        QTest::newRow("numero signs") << "№№№№№" << notLetters;
        QTest::newRow("hyphens") << "----" << notLetters;
        QTest::newRow("leading hyphen") << "-плащ" << notLetters;
        QTest::newRow("trailing hyphen") << "плащ-" << notLetters;
        QTest::newRow("doubled hyphen") << "плащ--палатка" << notLetters;
        QTest::newRow("hyphen beside a blank") << "плащ- палатка" << notLetters;
        QTest::newRow("hyphen beside a digit") << "плащ-1" << notLetters;
        QTest::newRow("an en dash") << "плащ–палатка" << notLetters;
        QTest::newRow("angle quotes") << "‹порт›" << notLetters;
        QTest::newRow("two words") << "порт сигар" << notLetters;
        QTest::newRow("a soft hyphen, invisible")
            << QStringLiteral("порт\u00ADсигар") << notLetters;
        // The Latin p looks just like the Cyrillic р, so the word would look the same as the
        // listed порт and yet not be equal to it. That is why it gets a message that names the
        // mixture.
        QTest::newRow("a Latin p among Cyrillic letters") << "pорт" << mixed;
    }

    void easyRefusesWhatTheListCannotHold()
    {
        QFETCH(QString, word);
        QFETCH(QString, why);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        // A yes is waiting although no question is expected. A word let through by mistake would
        // then start a game and be written to the file, and the checks below would show it.
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, word), StartOutcome::Refused);
        QCOMPARE(f.display.messages.size(), 1);
        // Just the beginning is compared, so a message may go on after the reason.
        QVERIFY2(f.display.messages.first().startsWith(why),
                 qPrintable(f.display.messages.first()));
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        QVERIFY(!f.game->state().gameOn);
    }

    // A non-word the list already holds (an older version stored such
    // words) is refused too; a word of Latin letters alone, which words.dat
    // can hold as well, is a main word.
    void easyLettersRuleForListedAndLatinWords()
    {
        GameFixture f(kWords, {QStringLiteral("порт"), QStringLiteral("12345"),
                               QStringLiteral("\"кот,пес\""), QStringLiteral("ко т")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        // Being on the list does not exempt a word from the rule of letters. The typed "кот,пёс"
        // corresponds to the stored кот,пес, as ё counts as е, and is refused like the rest.
        for (const QString &listed :
             {QStringLiteral("12345"), QStringLiteral("кот,пёс"), QStringLiteral("ко т")}) {
            QCOMPARE(f.start(Level::Easy, listed), StartOutcome::Refused);
            QCOMPARE(f.display.messages,
                     QStringList{QStringLiteral("В главном слове могут быть только буквы!")});
            QVERIFY(f.display.questions.isEmpty());
            // Cleared in each round, because the comparison above expects exactly one message.
            f.display.messages.clear();
        }
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), before);
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("Port")), StartOutcome::Started);
        QCOMPARE(f.display.mainWord, QStringLiteral("PORT"));
        QVERIFY(f.display.messages.isEmpty());
    }

    // Compound nouns are written with a hyphen: one or more inner hyphens
    // between letters make a main word, added to the list and played with.
    void easyTakesAHyphenatedWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("capitals, ё") << QStringLiteral("ЁЛКИ-ПАЛКИ");
        QTest::newRow("one hyphen") << QStringLiteral("плащ-палатка");
        QTest::newRow("two hyphens") << QStringLiteral("во-первых-вторых");
        QTest::newRow("one-letter part") << QStringLiteral("а-капелла");
    }

    void easyTakesAHyphenatedWord()
    {
        QFETCH(QString, typed);
        GameFixture f(kWords, {QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("mwords.dat"));
        // The line in the file and the word on the display are both derived from the dictionary
        // form, so a row needs just the typed text. The hyphens must survive in both.
        const QString word = TypedWord::dictionaryForm(typed);
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, typed), StartOutcome::Started);
        QVERIFY2(f.display.messages.isEmpty(), qPrintable(f.display.messages.join(u'|')));
        QCOMPARE(f.display.mainWord, word.toUpper());
        // The fixture's file already ends its last line, so the file grows by the new word and one
        // line end, with nothing put between.
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")),
                 before + DataFile::encode(word) + "\r\n");
        // Listed now: the next start asks nothing.
        f.game->finish();
        f.display.questions.clear();
        QCOMPARE(f.start(Level::Easy, typed), StartOutcome::Started);
        QVERIFY(f.display.questions.isEmpty());
    }

    void easyUnreadableListIsReported()
    {
        GameFixture f(kWords, GameFixture::NoMainWordsFile{});
        QVERIFY(f.ready());
        // The file has to exist and yet fail to read. If it were missing, the start would ask,
        // create it and go on, as an earlier test shows. Taking an unreadable list for an empty
        // one would offer to add a word that may already be in it, so the start is refused with a
        // message naming the file.
        f.memory->setBytes(QStringLiteral("mwords.dat"), {});
        f.memory->setUnreadable(QStringLiteral("mwords.dat"), true);
        f.display.answers.enqueue(true);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("кошка")), StartOutcome::Refused);
        QCOMPARE(f.display.messages.size(), 1);
        QVERIFY(f.display.messages.first().contains(QStringLiteral("mwords.dat")));
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
        QVERIFY(!f.game->state().gameOn);
    }

    // For r = 0.375 the index is 0.375 * 4 + 1 = 2.5, which goes to the even 2, ББББ; for 0.625 it
    // is 3.5, which goes to 4, ГГГГ. The first and last entries have half the chance of the
    // others: АААА is drawn for r below 0.125 and ДДДД for r above 0.875, while each entry between
    // them covers a quarter of the range.
    void mediumDrawsAnEntry_data()
    {
        // The column is float because the rows beside a half depend on single precision. Worked
        // out in double, the value just below 0.125 would stay under 1.5 and give АААА, and the
        // one just above 0.375 would give ВВВВ.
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
        QCOMPARE(f.start(Level::Medium), StartOutcome::Started);
        // One start takes exactly one draw; a second would shift every later number of the
        // sequence.
        QCOMPARE(f.drawsTaken, 1);
        // The log also holds what came before the cue, so it is cut there. Without a cue indexOf
        // gives -1, mid returns the whole log and the comparison fails.
        const QStringList tail =
            f.display.log.mid(f.display.log.indexOf(QStringLiteral("cue NewGame")));
        QCOMPARE(tail, (QStringList{QStringLiteral("cue NewGame"), QStringLiteral("ticking"),
                                    QStringLiteral("main word ") + mainWord}));
        QVERIFY(f.game->state().gameOn);
        QVERIFY(!f.display.openingScheduled);
    }

    void mediumWithOneEntryAlwaysTakesIt()
    {
        // Blank lines are no entries.
        GameFixture f(kWords, {QString(), QStringLiteral("порт"), QString()});
        QVERIFY(f.ready());
        // The clock gives milliseconds since midnight, from 0 to 86399999, the last one of the
        // day. It seeds the draw, and with one entry each seed must lead to the same word.
        for (const int msecs : {0, 1000, 43200500, 86399999}) {
            f.game->setClock([msecs] { return msecs; });
            // Emptied so that the check cannot pass on the word left from the round before.
            f.display.mainWord.clear();
            QCOMPARE(f.start(Level::Medium), StartOutcome::Started);
            QCOMPARE(f.display.mainWord, QStringLiteral("ПОРТ"));
        }
    }

    void mediumSeedsFromWholeSecondsSinceMidnight()
    {
        GameFixture f(kWords, {QStringLiteral("порт"), QStringLiteral("сорт")});
        QVERIFY(f.ready());
        // The scripted draws stand in for the real source, which is seeded but not drawn from. Its
        // next number is therefore the first one after the seed and can be compared with that of a
        // fresh source.
        f.setScriptedDraws({0.0f, 0.0f});
        // 3600999 milliseconds are 3600.999 seconds. The fraction is dropped, so the seed is 3600;
        // rounding would make it 3601.
        f.game->setClock([] { return 3600999; });
        QCOMPARE(f.start(Level::Medium), StartOutcome::Started);
        RandomSource seeded;
        seeded.seed(3600.0f);
        const float expected = seeded.next();
        QCOMPARE(f.game->random().next(), expected);

        // The easy and hard levels leave the source alone.
        GameFixture g(kWords, {QStringLiteral("порт")});
        QVERIFY(g.ready());
        g.game->setClock([] { return 3600999; });
        QCOMPARE(g.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        QCOMPARE(g.start(Level::Hard), StartOutcome::Started);
        // An unseeded source begins with the same number each time, so equality shows that neither
        // start seeded the game's source or drew from it.
        QCOMPARE(g.game->random().next(), RandomSource().next());
    }

    void mediumAndHardRefuseWithoutEntries_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("medium, missing") << 2 << false << QStringList{};
        QTest::newRow("medium, empty") << 2 << true << QStringList{};
        // A line of blanks alone is no entry either, just like an empty one.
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
        if (!fileExists) {
            f.memory->remove(QStringLiteral("mwords.dat"));
            QVERIFY(!f.memory->exists(QStringLiteral("mwords.dat")));
        }
        // A refused start must leave the earlier banner in place, so one is planted to be looked
        // for afterwards.
        f.plantMainWord(QStringLiteral("ПРЕЖНЕЕ"));
        QCOMPARE(f.start(static_cast<Level>(level), QString(), QStringLiteral("5")),
                 StartOutcome::Refused);
        // At these levels the NewGame cue sounds before the list turns out to have no entries. A
        // refusal at the easy level gives no cue at all.
        QCOMPARE(f.display.cues, QList<Cue>{Cue::NewGame});
        QCOMPARE(f.display.messages, QStringList{kNothingToChoose});
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(f.game->state().banner, QStringLiteral("ПРЕЖНЕЕ"));
        QVERIFY(!f.display.ticking);
        QVERIFY(!f.display.openingScheduled);
        // The refused start asked for a limit of 5, so a countdown left running could act on this
        // tick. The single Illegal cue comes from the pass, and the tick adds none.
        f.game->countdownTick();
        f.game->pass();
        QCOMPARE(f.display.cues, (QList<Cue>{Cue::NewGame, Cue::Illegal}));
    }

    void hardPicksTheEntryWithTheMostWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("mainWord");

        const QStringList four = {"рот", "тор", "кот", "ток"};
        // From порт come рот and тор, which makes 2; from кот comes ток alone, as it has no р. The
        // second entry wins, so this is not just the first one taken.
        QTest::newRow("most words")
            << QStringList{"рот", "тор", "ток"} << QStringList{"кот", "порт"} << "ПОРТ";
        // All four words come from торк and from корт alike, and the earlier of the two is kept.
        // Entries behind on count, порт with 2 and кот with 1, do not win by standing first.
        QTest::newRow("tie: the first")
            << four << QStringList{"порт", "кот", "торк", "корт"} << "ТОРК";
        QTest::newRow("tie: the first, other order")
            << four << QStringList{"порт", "корт", "торк"} << "КОРТ";
        QTest::newRow("all zero: entry 1")
            << QStringList{"кит"} << QStringList{"порт", "сорт"} << "ПОРТ";
        // Without itself порт has just рот, 1, while тропа has порт twice and рот, 3. Were the
        // entry counted for itself, порт would also reach 3 and win the tie as the first.
        QTest::newRow("the entry itself does not count")
            << QStringList{"порт", "порт", "рот"} << QStringList{"порт", "тропа"} << "ТРОПА";
        // скот gets 2 from the doubled кот, and порт gets 1 from рот. With duplicates dropped they
        // would tie at 1 and порт would win.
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
        // The typed word is ignored at the hard level: it is neither played nor asked about. No
        // draws are scripted, since the choice rests on counting alone.
        QCOMPARE(f.start(Level::Hard, QStringLiteral("игнор")), StartOutcome::Started);
        const QStringList tail =
            f.display.log.mid(f.display.log.indexOf(QStringLiteral("cue NewGame")));
        // Here the main word is shown before the ticking starts, the reverse of the easy and
        // medium levels, and an opening move is scheduled last, which the other two do not do.
        QCOMPARE(tail, (QStringList{
                           QStringLiteral("cue NewGame"), QStringLiteral("main word ") + mainWord,
                           QStringLiteral("ticking"), QStringLiteral("opening move scheduled")}));
        QVERIFY(f.game->state().gameOn);
        QCOMPARE(f.drawsTaken, 0);
        QVERIFY(f.display.questions.isEmpty());
        QVERIFY(f.display.messages.isEmpty());
    }

    // The number at the front counts and the rest is ignored, so "12abc" gives 12; blanks are
    // removed first, so " 1 2 " gives 12 as well. Text without a number and negative numbers give
    // 0, which means no limit, and a huge number is cut to TimeText::MaxLimit.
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
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), text), StartOutcome::Started);
        QCOMPARE(f.game->state().timeLimit, limit);
        QCOMPARE(f.game->state().timeLeft, limit);
        QCOMPARE(f.display.countdownVisible, limit > 0);
        if (limit > 0) {
            // The expected text is formatted with the system locale, because the decimal sign of a
            // limit such as 2.5 depends on it and a fixed text would fail on some machines.
            QCOMPARE(f.display.countdownText, TimeText::format(limit, QLocale::system()));
            const qsizetype shown = f.display.log.indexOf(
                QStringLiteral("countdown ") + TimeText::format(limit, QLocale::system()));
            QVERIFY(shown >= 0);
            // The countdown must be in view before the cue announces the game.
            QVERIFY(shown < f.display.log.indexOf(QStringLiteral("cue NewGame")));
        } else {
            QVERIFY(f.display.countdownText.isEmpty());
        }
    }
};

// The tests need no window, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestGameStart)
#include "tst_gamestart.moc"
