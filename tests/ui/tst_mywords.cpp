/*
 * Drives the player's own words through the main window and the window its MyWords button opens:
 * listing, searching, removing and adding again, and what the player is told when a file cannot be
 * rewritten. The tests pair a player's folder with a folder of delivered words, and the lists must
 * show what the first holds beyond the second. Files are read and rewritten in the background, so
 * the helpers run the event loop until that work ends before a result is compared. Answers for
 * message boxes are handed to BoxDriver before the click that raises the box. Tests that must stop
 * a removal midway hold the folder's lock.
 */
#include "UiTest.h"

#include "BoxDriver.h"
#include "Drive.h"
#include "FolderLock.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "ReviewWindow.h"

#include <QFile>
#include <QTreeWidget>
#include <QWindow>

#include <memory>
#include <optional>

using namespace Drive;

namespace {

// The delivered copies: the default dictionary and main words.
class Delivered
{
public:
    Delivered()
    {
        // Both files go through the same writer and carry the same names as those in the player's
        // folder, so the two folders differ only in the lines a test adds.
        UiTest::writeDataFile(m_dir.filePath(QStringLiteral("words.dat")),
                              GameFolder::defaultWords());
        UiTest::writeDataFile(m_dir.filePath(QStringLiteral("mwords.dat")),
                              GameFolder::defaultMainWords());
    }
    QString path() const { return m_dir.path(); }

private:
    // QTemporaryDir deletes the folder when it is destroyed, so a Delivered must outlive the
    // windows given its path. The tests declare it before the window, which is then destroyed
    // first.
    QTemporaryDir m_dir;
};

// The player's folder: the delivered words, a delivered word added once more,
// and the player's own вол and лось; the main words with the player's норка.
GameFolder playersFolder()
{
    // The second кот must not show up as the player's own: the tests expect Words to list just вол
    // and лось. It must also survive a rewrite, so the file expected after removing вол still ends
    // with кот, лось.
    return GameFolder(GameFolder::defaultWords() + QStringList{"вол", "кот", "лось"},
                      GameFolder::defaultMainWords() + QStringList{"норка"},
                      GameFolder::boardOf(100));
}

// The bytes of a data file of these lines, as the fixtures write them.
QByteArray encoded(const QStringList &lines)
{
    // Writing the lines to a scratch file and reading it back gives the exact bytes, encoding and
    // line ends included, without repeating the format here. If the file cannot be opened the
    // result is empty, and a comparison with a data file that has words in it fails.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    UiTest::writeDataFile(path, lines);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window is handed over in a unique_ptr so that a test can end its life at a chosen moment, by
// leaving a block or by reset(). Only the paths are taken from the two folders, so both must stay
// in existence as long as the window does.
std::unique_ptr<MainWindow> mainWindow(const GameFolder &folder, const Delivered &delivered)
{
    auto w = std::make_unique<MainWindow>(GameFolders{folder.path(), delivered.path(), false});
    w->show();
    return w;
}

} // namespace

// The player's own words through the main window and "Мои слова".
class TestMyWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after each test function and each data row, failed ones included, so a
    // window left open by one test does not reach the next.
    void cleanup() { UiTest::closeAllWindows(); }

    void listedWithoutTheDelivered();
    void searchedWordsKeepTheChoice();
    void removedAndGoneAfterARestart();
    void answeredNoKeepsTheWord();
    void removedWordCanBeAddedAgain();
    void removedDuringAGameKeepsListsAndScores();
    void failedRewriteTellsThePlayer();
    void oneRemovalAtATime();
    void closedWhileRemoving_data();
    void closedWhileRemoving();
    void failedAfterTheWindowClosedIsStillTold();
    void withoutDeliveredCopiesNothingIsListed();
    void oneWindowClosedWithTheMainOne();

private:
    // Returns as soon as the button is clicked, when the files may still be on their way in. Go
    // through words(), mainWords() or select() next, since these wait for the reading to end.
    static MyWordsWindow *open(MainWindow &w)
    {
        click(button(&w, QStringLiteral("MyWords")));
        return w.myWordsWindow();
    }
    // The files are read in the background: what the lists show once they are in.
    static bool read(const MyWordsWindow *f)
    {
        // qWaitFor runs the event loop while it polls, which lets the background result arrive. It
        // returns as soon as the reading is over, and gives false if that takes more than 10
        // seconds.
        return QTest::qWaitFor([f] { return !f->isReading(); }, 10'000);
    }
    static QStringList words(const MyWordsWindow *f)
    {
        // On a timeout the placeholder entry stands in for the list, so a slow read is reported as
        // such and cannot pass for an empty list where a test expects one.
        return read(f) ? entries(view(f, "Words")) : QStringList{"(still reading)"};
    }
    static QStringList mainWords(const MyWordsWindow *f)
    {
        return read(f) ? entries(view(f, "MainWords")) : QStringList{"(still reading)"};
    }
    static QModelIndex indexOf(const QListView *l, const QString &word)
    {
        // Starts at row 0 and stops at the first exact hit, so the whole list is covered without
        // wrapping round. A word that is not listed gives an invalid index, which callers check
        // with isValid().
        const QModelIndexList found =
            l->model()->match(l->model()->index(0, 0), Qt::DisplayRole, word, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.constFirst();
    }
    static bool chosen(const QListView *l) { return l->selectionModel()->hasSelection(); }
    static void select(MyWordsWindow *f, const char *listName, const QString &word)
    {
        // The row exists only once the files are in, so the reading has to end before the word is
        // looked for.
        QVERIFY(read(f));
        QListView *l = view(f, QLatin1String(listName));
        const QModelIndex item = indexOf(l, word);
        QVERIFY(item.isValid());
        // A real click, not a call on the selection model, so the list's own rules apply: a greyed
        // row cannot be chosen this way. The click goes to the viewport because visualRect() is in
        // viewport coordinates.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(item).center());
    }
    // The file is rewritten in the background: until it is, nothing more.
    static bool removalEnds(MainWindow &w)
    {
        // True means only that the removal is over, not that it worked: a failed one ends the wait
        // too. Callers check the dictionary, the file or the message boxes for the outcome.
        return QTest::qWaitFor([&w] { return !w.game().isRemovingOwnWord(); }, 10'000);
    }
};

void TestMyWords::listedWithoutTheDelivered()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    auto w = mainWindow(folder, delivered);
    click(button(w.get(), QStringLiteral("MyWords")));
    MyWordsWindow *f = w->myWordsWindow();
    QVERIFY(f);
    // Open before the files are in: nothing chosen, nothing to remove.
    QVERIFY(f->isReading());
    // These checks come before qWaitForWindowExposed() and words(), which run the event loop and
    // would let the files come in.
    QVERIFY(!button(f, QStringLiteral("Remove"))->isEnabled());
    QCOMPARE(label(f, QStringLiteral("Note"))->text(), QStringLiteral("Читаю слова..."));
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->windowTitle(), QStringLiteral("Мои слова"));
    QCOMPARE(words(f), (QStringList{"вол", "лось"}));
    QCOMPARE(mainWords(f), QStringList{"норка"});
    // The note that said the words were being read must be gone now that there are words to show.
    QVERIFY(!label(f, QStringLiteral("Note"))->isVisible());
    // Nothing selected, nothing to remove.
    QVERIFY(!button(f, QStringLiteral("Remove"))->isEnabled());
    select(f, "Words", QStringLiteral("лось"));
    QVERIFY(button(f, QStringLiteral("Remove"))->isEnabled());
    // One word at a time from either list.
    select(f, "MainWords", QStringLiteral("норка"));
    QVERIFY(!chosen(view(f, QStringLiteral("Words"))));
}

// The search shows in both lists the words that hold the text, case
// ignored; a chosen word that stays in view stays chosen, and removing it
// still asks about that word.
void TestMyWords::searchedWordsKeepTheChoice()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    MyWordsWindow *f = open(*w);
    QVERIFY(f);
    QCOMPARE(words(f), (QStringList{"вол", "лось"}));
    select(f, "Words", QStringLiteral("лось"));
    QLineEdit *search = edit(f, QStringLiteral("Search"));
    // Capital ОС finds лось, which holds "ос" in the middle. Neither вол nor норка holds it, so
    // the main words come out empty while the chosen лось stays in view and can still be removed.
    type(search, QStringLiteral("ОС"));
    QCOMPARE(words(f), QStringList{"лось"});
    QCOMPARE(mainWords(f), QStringList());
    QVERIFY(button(f, QStringLiteral("Remove"))->isEnabled());
    // No word here holds ы, so the chosen row leaves the view, and with nothing chosen in sight
    // Remove must go grey.
    type(search, QStringLiteral("ы"));
    QCOMPARE(words(f), QStringList());
    QVERIFY(!button(f, QStringLiteral("Remove"))->isEnabled());
    search->clear();
    QCOMPARE(words(f), (QStringList{"вол", "лось"}));
    QCOMPARE(mainWords(f), QStringList{"норка"});
    // Now the other list is the one with a hit: "ор" is in норка, but not in вол or лось.
    type(search, QStringLiteral("ор"));
    QCOMPARE(mainWords(f), QStringList{"норка"});
    select(f, "MainWords", QStringLiteral("норка"));
    // The question must name норка, chosen under the filter, and not лось, chosen earlier in the
    // other list. No is answered because only the wording matters here.
    boxes.answer(BoxDriver::Answer::No);
    click(button(f, QStringLiteral("Remove")));
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(boxes.seen.constFirst().text.contains(QStringLiteral("«норка»")),
             qPrintable(boxes.seen.constFirst().text));
}

void TestMyWords::removedAndGoneAfterARestart()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    {
        // The window lives only in this block. Its end destroys the window and its game, so what
        // is checked afterwards comes from the files and not from memory.
        auto w = mainWindow(folder, delivered);
        QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
        MyWordsWindow *f = open(*w);
        select(f, "Words", QStringLiteral("вол"));
        boxes.answer(BoxDriver::Answer::Yes);
        click(button(f, QStringLiteral("Remove")));
        // The dictionary, the list and the file are settled only after the background rewrite, so
        // the wait comes before every check of them.
        QVERIFY(removalEnds(*w));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Мои слова"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Удалить слово «вол» из словаря?"));
        QCOMPARE(words(f), QStringList{QStringLiteral("лось")});
        // Out of the running dictionary at once, and out of the file.
        QVERIFY(!w->game().dictionary().contains(QStringLiteral("вол")));
        QVERIFY(w->game().dictionary().contains(QStringLiteral("лось")));

        select(f, "MainWords", QStringLiteral("норка"));
        boxes.answer(BoxDriver::Answer::Yes);
        click(button(f, QStringLiteral("Remove")));
        QVERIFY(removalEnds(*w));
        QCOMPARE(boxes.seen.last().text,
                 QStringLiteral("Удалить слово «норка» из списка главных слов?"));
        QVERIFY(mainWords(f).isEmpty());
    }
    // Only their lines are gone.
    QCOMPARE(folder.bytes(QStringLiteral("words.dat")),
             encoded(GameFolder::defaultWords() + QStringList{"кот", "лось"}));
    // норка was the one line added to the main words, so without it the file must equal the
    // default one byte for byte.
    QCOMPARE(folder.bytes(QStringLiteral("mwords.dat")), encoded(GameFolder::defaultMainWords()));

    // A new run reads the files as they now are.
    auto w = mainWindow(folder, delivered);
    // This game has loaded words.dat afresh, so вол missing here shows that the removal reached
    // the disk.
    QVERIFY(!w->game().dictionary().contains(QStringLiteral("вол")));
    MyWordsWindow *f = open(*w);
    QCOMPARE(words(f), QStringList{QStringLiteral("лось")});
    QVERIFY(mainWords(f).isEmpty());
    // The delivered words are all still there, the one added again too.
    for (const QString &word : GameFolder::defaultWords())
        QVERIFY2(w->game().dictionary().contains(word), qPrintable(word));
    // The count goes by lines, not by different words: кот counts twice, which makes 5 out of four
    // words. лось has four letters and is not among them.
    QCOMPARE(w->game().dictionary().wordCount(3), 5); // нос, сон, ров, кот twice
}

void TestMyWords::answeredNoKeepsTheWord()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    // The bytes are kept from before the window exists, so the comparison at the end would show
    // any rewrite, even one that left the same words.
    const QByteArray before = folder.bytes(QStringLiteral("words.dat"));
    auto w = mainWindow(folder, delivered);
    MyWordsWindow *f = open(*w);
    select(f, "Words", QStringLiteral("вол"));
    boxes.answer(BoxDriver::Answer::No);
    click(button(f, QStringLiteral("Remove")));
    // After No there is no removal to wait for, so the checks follow the click directly.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(words(f), (QStringList{"вол", "лось"}));
    QCOMPARE(folder.bytes(QStringLiteral("words.dat")), before);
    QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
}

void TestMyWords::removedWordCanBeAddedAgain()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    MyWordsWindow *f = open(*w);
    select(f, "Words", QStringLiteral("вол"));
    boxes.answer(BoxDriver::Answer::Yes);
    click(button(f, QStringLiteral("Remove")));
    // The removal must be over before the game is asked about вол, because the word stays in the
    // dictionary until the file is written.
    QVERIFY(removalEnds(*w));
    QCOMPARE(words(f), QStringList{QStringLiteral("лось")});

    // In a game it is unknown again: the question, and Yes records it anew,
    // which the open window shows at once.
    startGame(*w, 1, QStringLiteral("кронслов"));
    say(*w, QStringLiteral("вол"));
    QVERIFY(button(w.get(), QStringLiteral("Yes"))->isVisible());
    click(button(w.get(), QStringLiteral("Yes")));
    QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
    // The order is part of the check: вол was first before, and recorded anew it comes after лось.
    QCOMPARE(words(f), (QStringList{"лось", "вол"}));
}

void TestMyWords::removedDuringAGameKeepsListsAndScores()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    startGame(*w, 1, QStringLiteral("кронслов"));
    // вол can be made from the letters of кронслов and is still in the dictionary, so it enters
    // List1 without the Yes button. It gives the player the 3 points checked further down.
    say(*w, QStringLiteral("вол"));
    QCOMPARE(entries(list(w.get(), QStringLiteral("List1"))), QStringList{QStringLiteral("вол")});
    // The score and the computer's words are noted before the removal and compared after it, so
    // the test does not depend on which words the computer answered with.
    const QString score = label(w.get(), QStringLiteral("Score1"))->text();
    const QStringList computer = entries(list(w.get(), QStringLiteral("List2")));

    MyWordsWindow *f = open(*w);
    select(f, "Words", QStringLiteral("вол"));
    boxes.answer(BoxDriver::Answer::Yes);
    click(button(f, QStringLiteral("Remove")));
    QVERIFY(removalEnds(*w));
    QVERIFY(!w->game().dictionary().contains(QStringLiteral("вол")));

    QCOMPARE(entries(list(w.get(), QStringLiteral("List1"))), QStringList{QStringLiteral("вол")});
    QCOMPARE(entries(list(w.get(), QStringLiteral("List2"))), computer);
    QCOMPARE(label(w.get(), QStringLiteral("Score1"))->text(), score);
    QCOMPARE(w->game().state().playerScore, 3);
    // Said in this game, it stays said.
    say(*w, QStringLiteral("вол"));
    // By now вол is out of the dictionary, yet the answer is that it was already said and not that
    // it is unknown. The list of said words decides here, so the word cannot score twice.
    QCOMPARE(label(w.get(), QStringLiteral("Status"))->text(),
             QStringLiteral("Это слово уже было!"));
    // The review still counts it as the player's.
    for (int i = 0; i < 20 && w->game().state().gameOn; ++i)
        click(button(w.get(), QStringLiteral("Pass")));
    // The review is opened after the passes have ended the game. The limit of 20 passes keeps the
    // test from looping forever if the game does not end.
    click(button(w.get(), QStringLiteral("Review")));
    QVERIFY(w->reviewWindow());
    const auto *tree = find<QTreeWidget>(w->reviewWindow(), QStringLiteral("Words"));
    // The search is recursive because the words sit in the tree as children of the headings for
    // their lengths. Exactly one row is expected, although вол was entered twice, and its second
    // column says who said it.
    const QList<QTreeWidgetItem *> found =
        tree->findItems(QStringLiteral("вол"), Qt::MatchExactly | Qt::MatchRecursive, 0);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->text(1), QStringLiteral("вы"));
}

// The file is replaced through its own folder only: words.dat made a link
// to a file elsewhere cannot be, whoever runs the test. The player is told
// and nothing changes.
void TestMyWords::failedRewriteTellsThePlayer()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("words.dat"));
    // The real file moves to another folder and a link takes its name, so reading still works
    // while replacing it does not. That confines the failure to the rewrite.
    QVERIFY(QFile::rename(folder.file(QStringLiteral("words.dat")), target));
    QVERIFY(QFile::link(target, folder.file(QStringLiteral("words.dat"))));
    QFile t(target);
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QByteArray before = t.readAll();
    t.close();

    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    // Shows that the words were loaded through the link, so the failure below comes from the
    // rewrite and not from the reading.
    QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
    MyWordsWindow *f = open(*w);
    QCOMPARE(words(f), (QStringList{"вол", "лось"}));
    select(f, "Words", QStringLiteral("вол"));
    boxes.answer(BoxDriver::Answer::Yes);
    // Two boxes are expected, so two answers are queued in order: Yes for the question, then Ok
    // for the message about the failure.
    boxes.answer(BoxDriver::Answer::Ok);
    click(button(f, QStringLiteral("Remove")));
    // The failure is found in the background, so the second box comes some time after the click,
    // and the check is repeated until it does.
    QTRY_COMPARE(boxes.seen.size(), 2);
    QVERIFY(!w->game().isRemovingOwnWord());
    QCOMPARE(boxes.seen[1].title, QStringLiteral("Мои слова"));
    QVERIFY2(boxes.seen[1].text.startsWith(QStringLiteral("Не удалось")),
             qPrintable(boxes.seen[1].text));
    QVERIFY2(boxes.seen[1].text.endsWith(QStringLiteral("Слово осталось на месте.")),
             qPrintable(boxes.seen[1].text));
    // The file was closed after the first read, so opening it again starts at the beginning and
    // gives what is on disk now.
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), before);
    // The link itself must also survive: a plain words.dat in its place would mean the file had
    // been replaced after all.
    QVERIFY(QFileInfo(folder.file(QStringLiteral("words.dat"))).isSymLink());
    QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
    QCOMPARE(words(f), (QStringList{"вол", "лось"}));
}

// The folder's lock, held here, keeps the removal's thread waiting: the word
// stands greyed and stays in the game until the file is written, and a second
// removal is refused meanwhile rather than rewriting the file beside it.
void TestMyWords::oneRemovalAtATime()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    MyWordsWindow *f = open(*w);
    QListView *l = view(f, QStringLiteral("Words"));
    select(f, "Words", QStringLiteral("вол"));
    // The lock sits in an optional so that reset() can release it in the middle of the test. It is
    // taken before Remove is clicked, so the rewrite cannot finish before the checks on the
    // waiting state are made.
    std::optional<FolderLock> held(std::in_place, folder.path());
    QVERIFY(held->acquired());
    boxes.answer(BoxDriver::Answer::Yes);
    click(button(f, QStringLiteral("Remove")));
    QVERIFY(w->game().isRemovingOwnWord());
    QCOMPARE(w->game().wordBeingRemoved(Game::OwnFile::Words), QStringLiteral("вол"));
    // The word is still found in the list while its removal waits. Its row is neither enabled nor
    // selectable, so it cannot be chosen and removed a second time.
    const QModelIndex removing = indexOf(l, QStringLiteral("вол"));
    QVERIFY(removing.isValid());
    QVERIFY(!(removing.flags() & Qt::ItemIsEnabled));
    QVERIFY(!(removing.flags() & Qt::ItemIsSelectable));
    QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
    // Another word can be chosen, not removed yet; nor through the game.
    select(f, "Words", QStringLiteral("лось"));
    QVERIFY(chosen(l));
    QVERIFY(!button(f, QStringLiteral("Remove"))->isEnabled());
    // Calls the game directly, past the greyed button, to show that the game itself refuses a
    // second removal. The reason comes back in the result, naming the word still being removed.
    const Game::RemovalStart second =
        w->game().beginOwnWordRemoval(Game::OwnFile::Words, QStringLiteral("лось"));
    QVERIFY(!second.started);
    QVERIFY2(second.refusal.contains(QStringLiteral("«вол» ещё удаляется")),
             qPrintable(second.refusal));

    // Releasing the lock lets the waiting thread write the file. The wait after it must not come
    // earlier, as the removal cannot end while the lock is held.
    held.reset();
    QVERIFY(removalEnds(*w));
    QCOMPARE(words(f), QStringList{QStringLiteral("лось")});
    QVERIFY(!w->game().dictionary().contains(QStringLiteral("вол")));
    QVERIFY(w->game().dictionary().contains(QStringLiteral("лось")));
    // Only the question about вол was shown. The refusal of лось came back as a value and raised
    // no box, and the file below still holds лось.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(folder.bytes(QStringLiteral("words.dat")),
             encoded(GameFolder::defaultWords() + QStringList{"кот", "лось"}));
    // The next one goes through.
    select(f, "Words", QStringLiteral("лось"));
    QVERIFY(button(f, QStringLiteral("Remove"))->isEnabled());
}

// The window, or the whole game, closed while the file is being rewritten:
// the removal is made all the same and the file is whole.
void TestMyWords::closedWhileRemoving_data()
{
    // gameToo chooses what closes during the rewrite: false closes only the words window and goes
    // on with the same game, true closes the main window as well and destroys it.
    QTest::addColumn<bool>("gameToo");
    QTest::newRow("Мои слова closed") << false;
    QTest::newRow("game closed") << true;
}

void TestMyWords::closedWhileRemoving()
{
    QFETCH(bool, gameToo);
    GameFolder folder = playersFolder();
    Delivered delivered;
    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    // QPointer turns null when the window is destroyed, which is how the test can tell a deleted
    // window from one that is only hidden.
    QPointer<MyWordsWindow> f = open(*w);
    select(f, "Words", QStringLiteral("вол"));
    std::optional<FolderLock> held(std::in_place, folder.path());
    QVERIFY(held->acquired());
    boxes.answer(BoxDriver::Answer::Yes);
    click(button(f, QStringLiteral("Remove")));
    QVERIFY(w->game().isRemovingOwnWord());
    f->close();
    // Closing the window only posts its deletion. Delivering the posted DeferredDelete events here
    // destroys it at once, while the lock still holds the removal back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f);
    // The lock must go before w.reset(). Destroying the game waits for the removal's thread, and
    // that thread waits for this lock, so the other order would hang.
    held.reset();
    if (gameToo) {
        w->close();
        w.reset(); // waits for the removal's thread
    } else {
        QVERIFY(removalEnds(*w));
        QVERIFY(!w->game().dictionary().contains(QStringLiteral("вол")));
        f = open(*w);
        QCOMPARE(words(f), QStringList{QStringLiteral("лось")});
    }
    // One box, the question, and no message of failure. Both rows then expect the same bytes, so
    // the file does not depend on who was still there to see the rewrite end.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(folder.bytes(QStringLiteral("words.dat")),
             encoded(GameFolder::defaultWords() + QStringList{"кот", "лось"}));
}

// The failure of a removal whose window has gone is told by the main window.
void TestMyWords::failedAfterTheWindowClosedIsStillTold()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("words.dat"));
    QVERIFY(QFile::rename(folder.file(QStringLiteral("words.dat")), target));
    QVERIFY(QFile::link(target, folder.file(QStringLiteral("words.dat"))));

    BoxDriver boxes;
    auto w = mainWindow(folder, delivered);
    QPointer<MyWordsWindow> f = open(*w);
    select(f, "Words", QStringLiteral("вол"));
    // The link makes the rewrite fail, and the lock makes it fail late. Without the lock the
    // failure could arrive while the words window is still open, and the wrong case would be
    // tested.
    std::optional<FolderLock> held(std::in_place, folder.path());
    QVERIFY(held->acquired());
    boxes.answer(BoxDriver::Answer::Yes);
    boxes.answer(BoxDriver::Answer::Ok);
    click(button(f, QStringLiteral("Remove")));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f);
    held.reset();
    // This wait succeeds although the removal fails, since it asks only whether one is still
    // running. The message box is waited for separately.
    QVERIFY(removalEnds(*w));
    QTRY_COMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[1].title, QStringLiteral("Мои слова"));
    // With the words window destroyed, the message must belong to the main window. The title stays
    // that of the words window, so the player knows what it is about.
    QCOMPARE(boxes.seen[1].parent.data(), static_cast<QWidget *>(w.get()));
    QVERIFY2(boxes.seen[1].text.endsWith(QStringLiteral("Слово осталось на месте.")),
             qPrintable(boxes.seen[1].text));
    QVERIFY(w->game().dictionary().contains(QStringLiteral("вол")));
}

void TestMyWords::withoutDeliveredCopiesNothingIsListed()
{
    GameFolder folder = playersFolder();
    MainWindow w(folder.path()); // no delivered folder known
    w.show();
    MyWordsWindow *f = open(w);
    QVERIFY(f);
    // Empty lists also show that the reading ended, because a timeout would give one placeholder
    // entry in each.
    QVERIFY(words(f).isEmpty() && mainWords(f).isEmpty());
    QVERIFY(label(f, QStringLiteral("Note"))->isVisible());
    // Only the stem is looked for, so the check holds whatever ending the word has in the
    // sentence.
    QVERIFY(label(f, QStringLiteral("Note"))->text().contains(QStringLiteral("поставленн")));
    QVERIFY(!button(f, QStringLiteral("Remove"))->isEnabled());

    // And with them but nothing added, it says so.
    GameFolder plain;
    Delivered delivered;
    auto w2 = mainWindow(plain, delivered);
    MyWordsWindow *f2 = open(*w2);
    // The note first says that the words are being read, so the comparison is repeated until the
    // final text replaces it.
    QTRY_COMPARE(label(f2, QStringLiteral("Note"))->text(),
                 QStringLiteral("Вы ещё не добавили ни одного слова."));
}

void TestMyWords::oneWindowClosedWithTheMainOne()
{
    GameFolder folder = playersFolder();
    Delivered delivered;
    auto w = mainWindow(folder, delivered);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // F4 must open the same window as the MyWords button. The main window is waited for first so
    // that it is on screen to take the key.
    QTest::keyClick(w.get(), Qt::Key_F4);
    QPointer<MyWordsWindow> f = w->myWordsWindow();
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(!f->isModal());
    QCOMPARE(f->windowType(), Qt::Dialog);
    // The platform window behind windowHandle() is there once the dialog has been shown, so this
    // comes after the wait for it. The transient parent ties the dialog to the main window without
    // making it modal.
    QCOMPARE(f->windowHandle()->transientParent(), w->windowHandle());
    // With the window open, the button must return to the same one: the pointer is unchanged and
    // only one MyWordsForm is visible.
    click(button(w.get(), QStringLiteral("MyWords")));
    QCOMPARE(w->myWordsWindow(), f.data());
    QCOMPARE(UiTest::visibleWindows(QStringLiteral("MyWordsForm")).size(), 1);
    click(button(f, QStringLiteral("Close")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f);
    f = open(*w);
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    // Escape must destroy the window just as its Close button did, not merely hide it, so that the
    // next open() builds a new one.
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f);
    f = open(*w);
    QVERIFY(f);
    // w still owns the main window here, so it is the closing, not the destruction, of the main
    // window that must take the words window with it.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f);
}

// TestMyWords has Q_OBJECT in a .cpp file, so the moc output must be included below, after the
// class is fully declared. Without it the signal and slot code would be missing at link time.
KRONSLOV_UI_TEST_MAIN(TestMyWords, 800, 600, 96)
#include "tst_mywords.moc"
