// Hostile text put into the real text boxes by their names, as typing or a
// paste would: `myword`, `InputWord`, `timetype` and the name box. Each gets
// the game's ordinary answer or a message box, and the window goes on.
#include "UiTest.h"

#include "BoxDriver.h"
#include "DataFile.h"
#include "Dictionary.h"
#include "Drive.h"
#include "GameFolder.h"
#include "HonourBoardWindow.h"
#include "MainWindow.h"
#include "NewGameDialog.h"
#include "TypedWord.h"

using namespace Drive;

namespace {

// The rows shared by myword, inputWord and nameBox, whose data slots call it. The column has to
// stay named "text", because QFETCH looks a value up by its variable's name.
void addTexts()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // Four blanks reach the lower bound of 4 that inputWord puts on a main word, so only the
    // letters check there can refuse this row.
    QTest::newRow("blanks only") << QStringLiteral("    ");
    QTest::newRow("10000 characters") << QString(10000, u'с');
    QTest::newRow("commas and quotes") << QStringLiteral("\"сон\",\"нос\"");
    QTest::newRow("control characters") << QStringLiteral("с\x01о\x1bн\x7f");
    QTest::newRow("right-to-left") << QStringLiteral("\u202Eсон\u200F");
    QTest::newRow("combining marks") << QStringLiteral("со\u0301н\u0308");
    // QString counts UTF-16 units: three letters and an emoji of two units give a size() of 5, so
    // in inputWord the length alone doesn't refuse this row.
    QTest::newRow("emoji") << QStringLiteral("сон😀");
    QTest::newRow("path") << QStringLiteral("../words.dat");
    QTest::newRow("plain word") << QStringLiteral("клоун");
}

// myword compares the whole status text with this list, so a status that Enter may newly leave has
// to be added here, letter for letter.
const QStringList kOrdinaryStatus = {QStringLiteral("Ваш ход..."),
                                     QStringLiteral("Это слово не подходит"),
                                     QStringLiteral("Это слово уже было!"),
                                     QStringLiteral("Не знаю такого слова. Записать?"),
                                     QStringLiteral("Такое слово нельзя записать в словарь"),
                                     QStringLiteral("Сдаюсь!!!")};

// Puts the text into a line edit as a paste would (typing cannot enter
// control characters, a paste can).
void paste(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With everything selected, insert() replaces the old contents instead of adding to them. An
    // empty text still removes the selection, so the "empty" row leaves an empty box.
    edit->selectAll();
    edit->insert(text);
}

} // namespace

// Puts difficult text into each box and checks the window, the message boxes and the data files
// afterwards. Qt Test runs each slot once for every row of its _data partner, and each run builds
// its own GameFolder, BoxDriver and MainWindow, so nothing written in one row reaches the next.
// Expected results for free text are worked out with the program's own DataFile, Dictionary and
// TypedWord rules, so they move with those rules.
class TestTypedWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void myword_data() { addTexts(); }

    // Enter in `myword`, then Yes on the question: an ordinary status, and
    // words.dat gains the text only when it reads back as itself.
    void myword()
    {
        QFETCH(QString, text);
        // Declared before the window, as locals are destroyed in reverse order: the folder and the
        // box driver outlive it.
        GameFolder folder;
        BoxDriver boxes;
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startGame(w, 1, QStringLiteral("кронслов"));
        QVERIFY(w.game().state().gameOn);
        // Read after the game has started, so the comparisons below measure only what Yes adds.
        const QByteArray before = folder.bytes(QStringLiteral("words.dat"));

        QLineEdit *myword = edit(&w, QStringLiteral("myword"));
        paste(myword, text);
        // Shows that the box itself neither shortened nor filtered the text, so the checks below
        // are about the game's handling of it.
        QCOMPARE(myword->text(), text);
        QTest::keyClick(myword, Qt::Key_Return);
        const QString status = label(&w, QStringLiteral("Status"))->text();
        QVERIFY2(status.isEmpty() || kOrdinaryStatus.contains(status), qPrintable(status));

        // Over an open question, the text is what Yes records.
        if (!button(&w, QStringLiteral("Yes"))->isVisible()) {
            // All the letters of "волк" are in "кронслов", so it fits the main word. It must stay
            // out of the folder's dictionary, or no question opens and the next check fails.
            paste(myword, QStringLiteral("волк"));
            QTest::keyClick(myword, Qt::Key_Return);
        }
        QVERIFY(button(&w, QStringLiteral("Yes"))->isVisible());
        // Replaces the word that raised the question: Yes has to take what stands in the box at
        // the click.
        paste(myword, text);
        click(button(&w, QStringLiteral("Yes")));
        const bool storable =
            Dictionary::isStorableLength(text.size()) && DataFile::canHoldItem(text);
        if (storable) {
            QCOMPARE(entries(list(&w, QStringLiteral("List1"))).first(), text);
            // Comparing the whole file shows that the old bytes are kept and exactly one encoded
            // line is appended.
            QCOMPARE(folder.bytes(QStringLiteral("words.dat")),
                     before + DataFile::encode(text) + "\r\n");
        } else {
            QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
                     QStringLiteral("Такое слово нельзя записать в словарь"));
            QCOMPARE(folder.bytes(QStringLiteral("words.dat")), before);
            click(button(&w, QStringLiteral("No")));
        }
        QVERIFY(boxes.seen.isEmpty());
        say(w, QStringLiteral("нос"));
        QVERIFY(entries(list(&w, QStringLiteral("List1"))).contains(QStringLiteral("нос")));
    }

    void inputWord_data() { addTexts(); }

    // OK with the text as the easy level's main word, Yes to adding it: the
    // dialog stays open after a message box, or the game starts with it.
    void inputWord()
    {
        QFETCH(QString, text);
        GameFolder folder;
        BoxDriver boxes;
        // Set before OK is clicked, since the question comes up while that click is being handled.
        boxes.answer(BoxDriver::Answer::Yes);
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QByteArray before = folder.bytes(QStringLiteral("mwords.dat"));

        click(button(&w, QStringLiteral("NewGame")));
        // A QPointer turns null when the dialog is destroyed, which is how the test tells a closed
        // dialog from one left open.
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        click(button(dialog, QStringLiteral("Diff1")));
        paste(edit(dialog, QStringLiteral("InputWord")), text);
        click(button(dialog, QStringLiteral("OK")));
        // Carries out a pending deleteLater() now. Without it a closed dialog could still exist
        // and the pointer would not yet be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // A main word is 4 to 30 letters, of one alphabet, that the list can hold.
        const bool started = text.size() >= 4 && text.size() <= 30 &&
                             TypedWord::lettersOf(text.toLower()) == TypedWord::Letters::Word &&
                             DataFile::canHoldItem(text.toLower());
        QCOMPARE(bool(dialog), !started);
        QCOMPARE(w.game().state().gameOn, started);
        // One box is expected either way: the question about adding the word, or the refusal.
        QCOMPARE(boxes.seen.size(), 1);
        if (started) {
            QCOMPARE(boxes.seen[0].title, QStringLiteral("Добавление слова"));
            QCOMPARE(label(&w, QStringLiteral("MainWord"))->text(), text.toUpper());
            QCOMPARE(folder.bytes(QStringLiteral("mwords.dat")),
                     before + DataFile::encode(text.toLower()) + "\r\n");
            // The limit of 20 lets a game that doesn't end fail the check below instead of looping
            // forever.
            for (int i = 0; i < 20 && w.game().state().gameOn; ++i)
                click(button(&w, QStringLiteral("Pass")));
            QVERIFY(!w.game().state().gameOn);
        } else {
            // The dialog is alive on this branch, because the comparison with !started above would
            // otherwise have ended the row.
            QVERIFY(edit(dialog, QStringLiteral("InputWord"))->text().isEmpty());
            QCOMPARE(folder.bytes(QStringLiteral("mwords.dat")), before);
            click(button(dialog, QStringLiteral("Cancel")));
        }
    }

    void timetype_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // empty: no limit, BTime hidden
        QTest::newRow("1e308") << "1e308"
                               << "1000000";
        QTest::newRow("-0") << "-0"
                            << "";
        QTest::newRow("nan") << "nan"
                             << "";
        QTest::newRow("inf") << "inf"
                             << "";
        QTest::newRow("0x10") << "0x10"
                              << "";
        QTest::newRow("1,5") << "1,5"
                             << "1";
        QTest::newRow("empty") << ""
                               << "";
        // Too large for a double, yet expected to give the same ceiling as "1e308", while the word
        // "inf" gives no limit.
        QTest::newRow("10000 nines") << QString(10000, u'9') << "1000000";
        QTest::newRow("emoji") << "😀"
                               << "";
    }

    void timetype()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        GameFolder folder;
        BoxDriver boxes;
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        click(button(&w, QStringLiteral("NewGame")));
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        click(button(dialog, QStringLiteral("Diff1")));
        paste(edit(dialog, QStringLiteral("timetype")), text);
        // The easy level needs a main word, so a good one is given and the time is the only
        // unusual input.
        paste(edit(dialog, QStringLiteral("InputWord")), QStringLiteral("кронслов"));
        click(button(dialog, QStringLiteral("OK")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        QVERIFY(w.game().state().gameOn);
        QLabel *bTime = label(&w, QStringLiteral("BTime"));
        QCOMPARE(bTime->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(bTime->text(), shown);
        QVERIFY(boxes.seen.isEmpty());
    }

    void nameBox_data() { addTexts(); }

    // The name typed at a record: the board opens and shows it as stored.
    void nameBox()
    {
        QFETCH(QString, text);
        GameFolder folder;
        BoxDriver boxes;
        boxes.answer(BoxDriver::Answer::Text, text);
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startGame(w, 1, QStringLiteral("кронслов"));
        say(w, QStringLiteral("сон"));
        for (int i = 0; i < 20 && w.game().state().gameOn; ++i)
            click(button(&w, QStringLiteral("Pass")));
        QVERIFY(!w.game().state().gameOn);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].kind, QStringLiteral("input"));
        HonourBoardWindow *board = w.honourBoardWindow();
        QVERIFY(board);
        // From here on this list hides the entries() helper that myword calls.
        const QList<RecordEntry> entries =
            RecordsFile::read(folder.file(QStringLiteral("records.dat")));
        QCOMPARE(entries.size(), 30);
        QCOMPARE(label(board, QStringLiteral("draw3(0)"))->text(), entries[0].name);
        // A text the file can't hold need not come back as typed; for it, only the agreement of
        // board and file is checked.
        if (DataFile::canHoldItem(text))
            QCOMPARE(entries[0].name, text);
        QCOMPARE(label(board, QStringLiteral("draw2(0)"))->text(), QStringLiteral("КРОНСЛОВ"));
    }
};

KRONSLOV_UI_TEST_MAIN(TestTypedWidgets, 800, 600, 96)
#include "tst_typed_widgets.moc"
