/*
 * Plays the player's side of a game against a recording display and files held in memory. A word
 * that is said is refused, accepted and answered by the computer, or turned into a question that
 * Yes or No settles. Each test builds its own fixture, so nothing carries over between them, and
 * then compares the display's log, the game state and the bytes of the word file. Resetting the
 * recording just before a step limits the log to what that step caused. Yes reads the word box at
 * the moment of the answer, which is why some tests change the box between saying and answering.
 */
#include "DataFiles.h"
#include "GameFixture.h"
#include "MemoryFiles.h"

#include <QTest>

namespace {

// For the main word ПОРТ the computer's first answer is "рот" (the first
// fitting word of the longest bucket), then "топ", "тор", "пот", "по", "то".
const QStringList kWords = {QStringLiteral("порт"), QStringLiteral("рот"), QStringLiteral("топ"),
                            QStringLiteral("тор"),  QStringLiteral("пот"), QStringLiteral("от"),
                            QStringLiteral("по"),   QStringLiteral("то"),  QStringLiteral("кит")};
const QStringList kMainWords = {QStringLiteral("порт")};

// Also the status text while the question is open, so tests compare against it to show that a step
// left the status alone.
const QString kQuestion = QStringLiteral("Не знаю такого слова. Записать?");
const QString kCannotStore = QStringLiteral("Такое слово нельзя записать в словарь");

} // namespace

class TestPlayerMove : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three outcomes are told apart. Without a game the text stays and the status is untouched; a
    // text shorter than two letters once its outer blanks are gone is cleared without a word; a
    // text that does not fit stays in the box with a status to explain it.
    void sayRefusals_data()
    {
        QTest::addColumn<bool>("gameOn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status"); // empty: Status untouched
        QTest::addColumn<bool>("keepsText");

        const QString noFit = QStringLiteral("Это слово не подходит");
        QTest::newRow("no game") << false << "рот" << QString() << true;
        QTest::newRow("empty") << true << "" << QString() << false;
        QTest::newRow("one character") << true << "р" << QString() << false;
        // ПОРТ has a single т and this word needs two, so each letter of the main word can be used
        // only as often as it occurs there.
        QTest::newRow("one letter too many") << true << "торт" << noFit << true;
        QTest::newRow("letter not in the main word") << true << "трап" << noFit << true;
        // Its letters fit and the dictionary holds it, yet the main word itself is refused in any
        // case or spacing, with the same status as a word that does not fit.
        QTest::newRow("the main word") << true << "порт" << noFit << true;
        QTest::newRow("the main word in capitals") << true << "ПОРТ" << noFit << true;
        QTest::newRow("the main word mixed case") << true << "пОрТ" << noFit << true;
        // Three characters but one letter: the length is judged after trimming, otherwise this row
        // would end with the status for an unfitting word or with a question.
        QTest::newRow("one letter in blanks") << true << " р " << QString() << false;
        QTest::newRow("blanks only") << true << "   " << QString() << false;
        QTest::newRow("the main word in blanks") << true << " ПОРТ " << noFit << true;
    }

    void sayRefusals()
    {
        QFETCH(bool, gameOn);
        QFETCH(QString, text);
        QFETCH(QString, status);
        QFETCH(bool, keepsText);

        GameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        if (gameOn)
            QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        // Starting a game writes a status of its own. Clearing it lets the rows that expect an
        // untouched status compare with an empty string.
        f.display.status.clear();
        f.resetRecording();

        f.say(text);
        // The whole list is compared, so a refusal has to play the cue exactly once.
        QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
        QCOMPARE(f.display.status, status);
        if (!status.isEmpty())
            QCOMPARE(f.display.statusKind, StatusKind::Refused);
        QCOMPARE(f.display.wordBox, keepsText ? text : QString());
        QVERIFY(!f.display.questionShown);
        // A refused word costs no turn: neither side gets a word, and the computer does not
        // answer.
        QCOMPARE(f.game->state().usedCount(), 0);
        QCOMPARE(f.game->state().playerScore, 0);
        QVERIFY(f.display.playerWords.isEmpty());
        QVERIFY(f.display.computerWords.isEmpty());
    }

    void acceptedWordScoresThenTheComputerAnswers()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());

        // Two letters give the player 2 points; the computer answers with "рот" for 3. It passes
        // over "порт", the longest word in the dictionary, because that is the main word.
        f.say(QStringLiteral("от"));
        const QStringList expected = {
            QStringLiteral("word Player от"),    QStringLiteral("score Player Очки:  2"),
            QStringLiteral("word box cleared"),  QStringLiteral("score Computer Очки:  3"),
            QStringLiteral("word Computer рот"), QStringLiteral("status YourMove Ваш ход..."),
        };
        // The order of the events is part of the check: the player's part is complete and the box
        // empty before the computer's starts. The player's word comes before the score, the
        // computer's after it.
        QCOMPARE(f.display.log, expected);
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.display.playerSelected, 0);
        QCOMPARE(f.display.computerSelected, 0);
        QCOMPARE(f.game->state().usedWords.words(),
                 (QStringList{QStringLiteral("от"), QStringLiteral("рот")}));
        QCOMPARE(f.game->state().playerScore, 2);
        QCOMPARE(f.game->state().computerScore, 3);

        // The next word of each side goes to the end of its list and is selected.
        f.say(QStringLiteral("по"));
        // Another two letters bring the player to 4. "рот" is used up, so the computer takes the
        // next word of that length, "топ", and reaches 6.
        QCOMPARE(f.display.playerWords, (QStringList{QStringLiteral("от"), QStringLiteral("по")}));
        QCOMPARE(f.display.playerSelected, 1);
        QCOMPARE(f.display.computerWords,
                 (QStringList{QStringLiteral("рот"), QStringLiteral("топ")}));
        QCOMPARE(f.display.computerSelected, 1);
        QCOMPARE(f.display.playerScore, QStringLiteral("Очки:  4"));
        QCOMPARE(f.display.computerScore, QStringLiteral("Очки:  6"));
    }

    void wordsSaidBeforeAreRefused()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("от")); // the computer answers "рот"

        // One word was said by the computer and the other by the player; both are refused alike,
        // and the count stays at 2 because a refusal adds nothing and brings no answer.
        for (const QString &word : {QStringLiteral("рот"), QStringLiteral("от")}) {
            f.resetRecording();
            f.say(word);
            QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
            QCOMPARE(f.display.statusKind, StatusKind::Refused);
            QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
            QCOMPARE(f.display.wordBox, word);
            QCOMPARE(f.game->state().usedCount(), 2);
        }

        // In another case, or in blanks, it is the same word.
        for (const QString &word : {QStringLiteral("Рот"), QStringLiteral(" РОТ ")}) {
            f.resetRecording();
            f.say(word);
            QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
            QVERIFY(!f.display.questionShown);
        }
    }

    // However typed, a word is taken in the form the lists keep: accepted
    // once, then refused as said; ё is е, so that it fits a main word with е.
    void typedFormsAreOneWord_data()
    {
        QTest::addColumn<QString>("mainWord");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("listed");
        QTest::newRow("capitals, then lower case") << "порт"
                                                   << "РОТ"
                                                   << "рот"
                                                   << "рот";
        QTest::newRow("lower case, then capitals") << "порт"
                                                   << "рот"
                                                   << "РОТ"
                                                   << "рот";
        QTest::newRow("first capital, then blanks") << "порт"
                                                    << "Рот"
                                                    << " рот "
                                                    << "рот";
        QTest::newRow("tab and blank") << "порт"
                                       << "\tрот "
                                       << "Рот"
                                       << "рот";
        QTest::newRow("ё against е") << "актерство"
                                     << "актёр"
                                     << "актер"
                                     << "актер";
        QTest::newRow("Ё in capitals") << "пережиток"
                                       << "ЁЖ"
                                       << "ёж"
                                       << "еж";
    }

    void typedFormsAreOneWord()
    {
        QFETCH(QString, mainWord);
        QFETCH(QString, first);
        QFETCH(QString, again);
        QFETCH(QString, listed);
        // In the rows with "порт" only "рот" fits, so the computer has no answer to it. The second
        // attempt still gets the status for a repeated word, which shows that the game goes on in
        // that case.
        GameFixture f({QStringLiteral("рот"), QStringLiteral("актер"), QStringLiteral("еж")},
                      {mainWord});
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, mainWord), StartOutcome::Started);
        f.say(first);
        QCOMPARE(f.display.playerWords, QStringList{listed});
        // The score follows the listed form, not the typed one: "\tрот " has five characters and
        // scores 3.
        QCOMPARE(f.game->state().playerScore, listed.size());
        f.resetRecording();
        f.say(again);
        QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
        QCOMPARE(f.display.playerWords, QStringList{listed});
    }

    // A word recorded with Yes is stored once, in the lists' form.
    void yesStoresTheDictionaryForm()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral(" ТРОП "));
        QCOMPARE(f.display.status, kQuestion);
        f.answerYes();
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("троп")});
        // The line break in front of the word shows that it starts a line of its own, and the
        // lower case and missing blanks that the cleaned form was written, not the typed text.
        QVERIFY(f.readBytes(QStringLiteral("words.dat"))
                    .endsWith(DataFile::encode(QStringLiteral("\r\nтроп\r\n"))));
        for (const QString &word : {QStringLiteral("троп"), QStringLiteral("Троп")}) {
            f.say(word);
            QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
        }
        QVERIFY(!f.display.questionShown);
        QVERIFY(f.game->dictionary().contains(QStringLiteral("троп")));
        // The dictionary compares exactly and does not change the case itself, so the form has to
        // be settled before a word is looked up or stored.
        QVERIFY(!f.game->dictionary().contains(QStringLiteral("ТРОП")));
    }

    void unknownWordOpensTheQuestion()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());

        // The word uses the same four letters as ПОРТ and so passes the fit test; only the
        // dictionary does not know it. It is neither scored nor counted as said until the question
        // is answered.
        f.say(QStringLiteral("троп")); // an anagram is not the main word
        const QStringList expected = {QStringLiteral("question open"),
                                      QStringLiteral("status Question ") + kQuestion,
                                      QStringLiteral("cue Illegal")};
        QCOMPARE(f.display.log, expected);
        QCOMPARE(f.display.wordBox, QStringLiteral("троп"));
        QCOMPARE(f.game->state().usedCount(), 0);
    }

    void yesRecordsScoresAndTheComputerAnswers()
    {
        // The bytes are what the next run loads (the folder's files keep
        // the same bytes: tst_gamefiles).
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("words.dat"));
        f.say(QStringLiteral("троп"));
        // Drops the events of the question, so the log below holds only what the Yes causes.
        f.resetRecording();

        f.answerYes();
        // Compared as a whole and not just at the end, so a rewrite that changed earlier lines
        // would fail too.
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")),
                 before + DataFile::encode(QStringLiteral("троп")) + "\r\n");
        QVERIFY(f.game->dictionary().contains(QStringLiteral("троп")));
        // The question closes after the player's word is entered and before the computer answers,
        // so the computer never moves with a question still open.
        const QStringList expected = {
            QStringLiteral("word Player троп"),           QStringLiteral("score Player Очки:  4"),
            QStringLiteral("word box cleared"),           QStringLiteral("question closed"),
            QStringLiteral("score Computer Очки:  3"),    QStringLiteral("word Computer рот"),
            QStringLiteral("status YourMove Ваш ход..."),
        };
        QCOMPARE(f.display.log, expected);
        QVERIFY(f.display.cues.isEmpty());
        QCOMPARE(f.game->state().usedWords.words(),
                 (QStringList{QStringLiteral("троп"), QStringLiteral("рот")}));

        // Said again in this game it is refused as said before ...
        f.say(QStringLiteral("троп"));
        QCOMPARE(f.display.status, QStringLiteral("Это слово уже было!"));
        // ... in the next game it comes from the dictionary ...
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.resetRecording();
        f.say(QStringLiteral("троп"));
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("троп")});
        QVERIFY(!f.display.cues.contains(Cue::Illegal));
        // ... and in the next run too.
        Dictionary reloaded;
        // A separate dictionary filled from the same bytes shares no memory with the game's own,
        // so finding the word here proves that it went into the file and not just into the running
        // game.
        QVERIFY(reloaded
                    .load([&f](const auto &each,
                               const auto &sized) { return f.memory->readWords(each, sized); },
                          DataFiles::Words)
                    .ok);
        QVERIFY(reloaded.contains(QStringLiteral("троп")));
    }

    void yesRecordsTheEditedTextWithoutTests()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("троп"));
        // The question was about "троп", but the text in the box at the time of the Yes is what
        // counts. It is not held against the main word again: ПОРТ has no а, and the word still
        // scores 5.
        f.display.wordBox = QStringLiteral("ааааа"); // fits nothing
        f.answerYes();
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("ааааа")});
        QCOMPARE(f.game->state().playerScore, 5);
        QVERIFY(f.game->dictionary().contains(QStringLiteral("ааааа")));
        QVERIFY(f.readBytes(QStringLiteral("words.dat"))
                    .endsWith(DataFile::encode(QStringLiteral("\r\nааааа\r\n"))));
    }

    // Yes skips the fit test but not the limits of storage. These texts would be lost or changed
    // by a trip through the file, or lie outside the lengths the dictionary keeps.
    void yesRefusesWhatTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one character") << "а";
        // One more than the longest length accepted; the row with 30 characters in the next data
        // table is the other side of the bound.
        QTest::newRow("31 characters") << QString(31, u'о');
        QTest::newRow("comma") << "кот,пёс";
        QTest::newRow("leading double quote") << "\"кот";
        QTest::newRow("blanks only") << "   ";
        // The first letter is a Greek omega, which has no code in Windows-1251.
        QTest::newRow("not in Windows-1251") << "ωмега";
        // Written as it stands, this would become two lines of the file and so two entries.
        QTest::newRow("line break") << "ко\nт";
    }

    void yesRefusesWhatTheFileCannotHold()
    {
        QFETCH(QString, text);
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("words.dat"));
        // Counted before the answer, so the comparison shows that the dictionary in memory took no
        // word, just as the bytes show it for the file.
        const qsizetype words = f.game->dictionary().totalCount();
        f.say(QStringLiteral("троп"));
        f.display.wordBox = text;
        f.resetRecording();

        f.answerYes();
        QCOMPARE(f.display.status, kCannotStore);
        QCOMPARE(f.display.statusKind, StatusKind::Refused);
        QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
        // A refused text leaves the question open and the box as it was, so the player can correct
        // the text and answer again, as the end of this test does.
        QVERIFY(f.display.questionShown);
        QCOMPARE(f.display.wordBox, text);
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")), before);
        QCOMPARE(f.game->dictionary().totalCount(), words);
        QCOMPARE(f.game->state().usedCount(), 0);
        QCOMPARE(f.game->state().playerScore, 0);
        QVERIFY(f.display.playerWords.isEmpty());
        QVERIFY(f.display.computerWords.isEmpty());

        // The question is still open: a corrected word is recorded.
        f.display.wordBox = QStringLiteral("троп");
        f.answerYes();
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("троп")});
        QVERIFY(!f.display.questionShown);
    }

    // Both ends of the accepted range, 2 and 30, and two texts that look doubtful: a blank inside
    // is kept, since only the outer ones are trimmed, and the alphabet is not tested at this
    // point.
    void yesAcceptsTheLengthBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("2 characters") << "ор";
        QTest::newRow("30 characters") << QString(30, u'о');
        QTest::newRow("blank inside") << "ро т";
        QTest::newRow("Latin letters") << "port";
    }

    void yesAcceptsTheLengthBounds()
    {
        QFETCH(QString, text);
        // The word has to load again from the file in the next run.
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("троп"));
        f.display.wordBox = text;
        f.answerYes();
        QCOMPARE(f.display.playerWords, QStringList{text});
        QCOMPARE(f.game->state().playerScore, int(text.size()));
        Dictionary reloaded;
        QVERIFY(reloaded
                    .load([&f](const auto &each,
                               const auto &sized) { return f.memory->readWords(each, sized); },
                          DataFiles::Words)
                    .ok);
        // The text is looked up exactly as typed, so a word that the file shortened or split would
        // not be found.
        QVERIFY(reloaded.contains(text));
    }

    void yesReportsAFailedWriteAndKeepsTheQuestion()
    {
        GameFixture f(kWords, kMainWords);
        // A file that can be neither read nor appended to.
        f.memory->setUnreadable(QStringLiteral("words.dat"), true);
        // Loading again after the file became unreadable fails and leaves the dictionary empty,
        // which makes even "рот" unknown. A game can still be started.
        QVERIFY(!f.game->load().ok);
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.say(QStringLiteral("рот")); // the dictionary of this game is empty
        QVERIFY(f.display.questionShown);
        f.resetRecording();

        f.answerYes();
        // A failed write is told in a message that names the file, with no cue and no change of
        // status. That sets it apart from a text that cannot be stored, which gets both and no
        // message.
        QCOMPARE(f.display.messages.size(), 1);
        QVERIFY(f.display.messages.first().contains(QStringLiteral("words.dat")));
        QVERIFY(f.display.questionShown);
        QCOMPARE(f.display.wordBox, QStringLiteral("рот"));
        QCOMPARE(f.display.status, kQuestion);
        QCOMPARE(f.game->state().usedCount(), 0);
        QCOMPARE(f.game->state().playerScore, 0);
        // The word must not stay in memory when the file did not take it, or the running game
        // would know a word that the next run does not.
        QVERIFY(!f.game->dictionary().contains(QStringLiteral("рот")));
        QVERIFY(f.display.playerWords.isEmpty());
        QVERIFY(f.display.computerWords.isEmpty());
        QVERIFY(f.display.cues.isEmpty());
    }

    void noDropsTheWord()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        const QByteArray before = f.readBytes(QStringLiteral("words.dat"));
        f.say(QStringLiteral("троп"));
        f.resetRecording();

        f.game->answerNo();
        // Two events and no more: a No costs the player nothing and gives the computer no turn.
        // The status still shows the question's text, because nothing has written over it.
        QCOMPARE(f.display.log, (QStringList{QStringLiteral("word box cleared"),
                                             QStringLiteral("question closed")}));
        QCOMPARE(f.display.status, kQuestion);
        QCOMPARE(f.display.statusKind, StatusKind::Question);
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")), before);
        QVERIFY(!f.game->dictionary().contains(QStringLiteral("троп")));
        QVERIFY(f.game->state().gameOn);
    }

    // Yes and No answer the question about the word last said, in the game
    // it was said in; at any other time the core refuses them, whatever the
    // window shows, and a Yes neither stores nor scores nor lets the computer move.
    void answersWithoutAQuestionAreRefused_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("yes");
        // Two answers in five situations make ten rows, each named by both, such as "Yes before
        // any game".
        for (const bool yes : {true, false}) {
            const char *answer = yes ? "Yes" : "No";
            for (const char *when :
                 {"before any game", "in a game, nothing asked", "after a known word",
                  "after the game ended", "after the first answer"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(answer, when)))
                    << QString::fromLatin1(when) << yes;
        }
    }

    void answersWithoutAQuestionAreRefused()
    {
        QFETCH(QString, when);
        QFETCH(bool, yes);

        GameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        if (when != QLatin1String("before any game"))
            QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        if (when == QLatin1String("after a known word"))
            f.say(QStringLiteral("от"));
        if (when == QLatin1String("after the game ended")) {
            // Opens a question first and then ends the game with it still open, so the row tests
            // that the question does not outlive its game.
            f.say(QStringLiteral("троп"));
            f.game->finish();
        }
        if (when == QLatin1String("after the first answer")) {
            // The question is used up by this No; the answer given later in the test is the second
            // one.
            f.say(QStringLiteral("троп"));
            f.game->answerNo();
        }
        // Makes sure the row has really reached a state without a question before the answer is
        // tried.
        QVERIFY(!f.display.questionShown);
        const QByteArray words = f.readBytes(QStringLiteral("words.dat"));
        // A copy, not a reference into the game, so that it keeps the old values for the
        // comparisons at the end.
        const GameState before = f.game->state();
        f.resetRecording();

        // A word that would be accepted if a question were open, so the refusal can only come from
        // the missing question and not from the text.
        f.display.wordBox = QStringLiteral("троп");
        if (yes)
            f.answerYes();
        else
            f.game->answerNo();

        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
        QCOMPARE(f.display.wordBox, QStringLiteral("троп"));
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")), words);
        QVERIFY(!f.game->dictionary().contains(QStringLiteral("троп")));
        QCOMPARE(f.game->state().playerScore, before.playerScore);
        QCOMPARE(f.game->state().computerScore, before.computerScore);
        QCOMPARE(f.game->state().usedCount(), before.usedCount());
        QCOMPARE(f.game->state().gameOn, before.gameOn);
    }

    void confirmationWithNothingAskedIsRefused()
    {
        GameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        const QByteArray mainWords = f.readBytes(QStringLiteral("mwords.dat"));
        // Confirming is the answer to the question about a new main word. With none asked it
        // starts no game and adds nothing to the list of main words.
        QCOMPARE(f.game->confirmMainWord(), StartOutcome::Refused);
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
        QCOMPARE(f.readBytes(QStringLiteral("mwords.dat")), mainWords);
        QVERIFY(!f.game->state().gameOn);
    }

    void questionLapsesWithAnAcceptedWord()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("троп"));
        QVERIFY(f.display.questionShown);
        f.resetRecording();
        // Saying another word stands for neither Yes nor No: the open question is dropped and the
        // new word is judged in the usual way.
        f.say(QStringLiteral("от"));
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("от")});
        QVERIFY(!f.display.questionShown);
        // Taken away before the word is looked at, once.
        QCOMPARE(f.display.log.first(), QStringLiteral("question closed"));
        QCOMPARE(f.display.log.count(QStringLiteral("question closed")), 1);
        QVERIFY(f.display.wordBox.isEmpty());
    }

    void questionLapsesAtTheEndOfAGame()
    {
        // The computer knows no word of ПОРТ: the first pass ends the game.
        GameFixture f({QStringLiteral("кит")}, kMainWords,
                      GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("троп"));
        QVERIFY(f.display.questionShown);
        // Neither side has scored, so the game ends 0:0 as a draw and is still handed over as a
        // record. The question closes without an answer, the word is not stored, and its text
        // stays in the box.
        f.game->pass();
        QVERIFY(!f.game->state().gameOn);
        QCOMPARE(f.display.mainWord, QStringLiteral("НИЧЬЯ"));
        QVERIFY(!f.display.questionShown);
        QCOMPARE(f.display.wordBox, QStringLiteral("троп"));
        QCOMPARE(f.records.size(), 1);
        QVERIFY(!f.game->dictionary().contains(QStringLiteral("троп")));

        // Saying after the end only plays cue 4.
        f.resetRecording();
        f.say(QStringLiteral("от"));
        QCOMPARE(f.display.log, QStringList{QStringLiteral("cue Illegal")});
    }

    void sayAcceptedReloadsTheTimeButYesDoesNot()
    {
        GameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт"), QStringLiteral("5")),
                 StartOutcome::Started);
        // Runs the time down first; with the full time still on the clock, a value of 5 after the
        // word would prove nothing.
        for (int i = 0; i < 7; ++i)
            f.game->countdownTick();
        f.say(QStringLiteral("от"));
        QCOMPARE(f.game->state().timeLeft, 5.0);

        for (int i = 0; i < 3; ++i)
            f.game->countdownTick();
        // Kept below the full 5 and compared again after the Yes. No tick comes in between, so the
        // same value means that the Yes neither reloaded the time nor took any off.
        const double left = f.game->state().timeLeft;
        QVERIFY(left < 5.0);
        f.say(QStringLiteral("троп"));
        f.answerYes();
        QCOMPARE(f.display.playerWords.last(), QStringLiteral("троп"));
        QCOMPARE(f.game->state().timeLeft, left);
    }

    void textLongerThanABucketGoesToTheQuestionAndIsRefused()
    {
        const QString alphabet = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя"); // 32
        GameFixture f(kWords, {alphabet});
        // The list holds a single main word, so the draw of the medium level cannot fall on
        // another.
        QVERIFY(f.ready());
        // The easy level refuses such a main word; a list of main words
        // edited by hand can still hold one, and the medium level draws it.
        QCOMPARE(f.start(Level::Medium, QString()), StartOutcome::Started);
        QCOMPARE(f.display.mainWord, alphabet.toUpper());
        // The first 31 of the 32 letters, each used once, so the word fits and is not the main
        // word. No bucket goes up to that length, so it counts as unknown and leads to the
        // question, and the Yes then refuses it as one character too long.
        const QString word = alphabet.left(31);
        f.say(word);
        QCOMPARE(f.display.status, kQuestion);
        QVERIFY(f.display.questionShown);
        const QByteArray before = f.readBytes(QStringLiteral("words.dat"));
        f.answerYes();
        QCOMPARE(f.display.status, kCannotStore);
        QCOMPARE(f.readBytes(QStringLiteral("words.dat")), before);
        QVERIFY(f.display.playerWords.isEmpty());
    }

    void usedWordsGrowPastAThousand()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        // Fills the said words up to a thousand without playing them, so the next two words have
        // to go beyond that number.
        for (int i = 0; i < 1000; ++i)
            f.plantSaid(QStringLiteral("w%1").arg(i));
        f.say(QStringLiteral("от"));
        QCOMPARE(f.display.playerWords, QStringList{QStringLiteral("от")});
        QCOMPARE(f.display.computerWords, QStringList{QStringLiteral("рот")});
        QCOMPARE(f.game->state().usedCount(), 1002);
        // Positions start at 1: the planted words take 1 to 1000, the player's word is 1001 and
        // the computer's answer 1002.
        QCOMPARE(f.game->state().usedWords.at(1001), QStringLiteral("от"));
        QCOMPARE(f.game->state().usedWords.at(1002), QStringLiteral("рот"));
    }

    void aNewGameForgetsTheUsedWords()
    {
        GameFixture f(kWords, kMainWords, GameFixture::StartedEasy{QStringLiteral("порт")});
        QVERIFY(f.ready());
        f.say(QStringLiteral("от"));
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        // Checked before a word is said, so the count comes from the start of the new game alone.
        QCOMPARE(f.game->state().usedCount(), 0);
        // Both words of the first game may be said again.
        f.say(QStringLiteral("рот"));
        // The order matters. Said first, "от" would let the computer answer with "рот" again, and
        // the player's "рот" would be refused. This way the computer answers the first word with
        // "топ", and both words stay free for the player.
        f.say(QStringLiteral("от"));
        QCOMPARE(f.display.playerWords, (QStringList{QStringLiteral("рот"), QStringLiteral("от")}));
    }

    void soundSwitchSilencesEveryCue()
    {
        GameFixture f(kWords, kMainWords);
        QVERIFY(f.ready());
        QVERIFY(f.game->state().soundOn);
        // Switched off before the game starts. The words said afterwards stay silent too, so a new
        // game does not turn the sound on again.
        f.game->toggleSound();
        QVERIFY(!f.game->state().soundOn);
        // With no game on, this word would play the refusal cue if the sound were on.
        f.say(QStringLiteral("от"));
        f.game->pass();
        QCOMPARE(f.start(Level::Easy, QStringLiteral("порт")), StartOutcome::Started);
        f.say(QStringLiteral("торт"));
        // Only the sound is silenced; the refusal still reaches the status.
        QCOMPARE(f.display.status, QStringLiteral("Это слово не подходит"));
        QVERIFY(f.display.cues.isEmpty());

        f.game->toggleSound();
        QVERIFY(f.game->state().soundOn);
        f.say(QStringLiteral("торт"));
        // One cue, from the last word alone: those held back while the sound was off are not
        // played later.
        QCOMPARE(f.display.cues, QList<Cue>{Cue::Illegal});
    }
};

// Runs the tests on a QCoreApplication, so they need no screen. The moc output is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPlayerMove)
#include "tst_playermove.moc"
