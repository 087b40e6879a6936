#include "UiTest.h"

#include "WordMeaning.h"

#include <QClipboard>

#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "ReviewWindow.h"
#include "WordMeaning.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace Drive;

namespace {

// Stands in for the browser: keeps every address it is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

const QString kSearch = QStringLiteral("https://ru.wiktionary.org/w/index.php?search=");

// The context menu of the row at `index`, as a right click opens it; null
// when none opens.
QMenu *contextMenu(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    const QPoint pos = view->visualRect(index).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Picks the menu's one entry, which must read `text`.
bool pickOnlyEntry(QMenu *menu, const QString &text)
{
    if (!menu || menu->actions().size() != 1 || menu->actions().first()->text() != text)
        return false;
    menu->actions().first()->trigger();
    menu->close();
    return true;
}

void clickCell(QTreeWidget *tree, QTreeWidgetItem *row, int column)
{
    tree->scrollToItem(row);
    const QRect cell = tree->visualRect(tree->indexFromItem(row, column));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
}

QTreeWidgetItem *reviewRow(const MainWindow &w, const QString &word)
{
    auto *tree = find<QTreeWidget>(w.reviewWindow(), QStringLiteral("Words"));
    const QList<QTreeWidgetItem *> found =
        tree->findItems(word, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QModelIndex listRow(const MainWindow &w, const char *list, const QString &word)
{
    QListWidget *l = Drive::list(&w, QLatin1String(list));
    const QList<QListWidgetItem *> found = l->findItems(word, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : l->indexFromItem(found.first());
}

} // namespace

// Looking up what a word means, from the review window and from the lists.
class TestMeanings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void addressOfAWordOfTheReview_data();
    void addressOfAWordOfTheReview();
    void addressFromTheLists_data();
    void addressFromTheLists();
    void wordAddedWithYesAndWordNoLongerInTheDictionary();
    void noBrowserGivesAMessage();
    void ampersandShownAsItself();

private:
    // A game on КРОНСЛОВ: the player says слово, then finishes; the computer
    // says the rest. The review is open on it.
    void playOut(MainWindow &w);

    UrlCatcher m_browser;
};

void TestMeanings::init()
{
    m_browser.urls.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
}

void TestMeanings::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    UiTest::closeAllWindows();
}

void TestMeanings::playOut(MainWindow &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("слово"));
    click(button(&w, QStringLiteral("Finish")));
    QVERIFY(!w.game().state().gameOn);
    click(button(&w, QStringLiteral("Review")));
    QVERIFY(w.reviewWindow());
    QVERIFY(QTest::qWaitForWindowExposed(w.reviewWindow()));
}

void TestMeanings::addressOfAWordOfTheReview_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QString>("encoded");
    // Said by the player, by the computer, and by nobody (a board of 100:
    // no record box).
    QTest::newRow("player's, click") << "слово" << false << "%D1%81%D0%BB%D0%BE%D0%B2%D0%BE";
    QTest::newRow("computer's, menu") << "колос" << true << "%D0%BA%D0%BE%D0%BB%D0%BE%D1%81";
    QTest::newRow("computer's, click") << "ров" << false << "%D1%80%D0%BE%D0%B2";
}

void TestMeanings::addressOfAWordOfTheReview()
{
    QFETCH(QString, word);
    QFETCH(bool, byMenu);
    QFETCH(QString, encoded);
    GameFolder folder(GameFolder::defaultWords(), GameFolder::defaultMainWords(),
                      GameFolder::boardOf(100));
    BoxDriver boxes;
    MainWindow w(folder.path());
    playOut(w);

    QTreeWidgetItem *row = reviewRow(w, word);
    QVERIFY(row);
    auto *tree = row->treeWidget();
    if (byMenu) {
        QVERIFY(pickOnlyEntry(contextMenu(tree, tree->indexFromItem(row)),
                              QStringLiteral("Что значит «%1»?").arg(word)));
    } else {
        clickCell(tree, row, 0);
    }
    QCOMPARE(m_browser.urls.size(), 1);
    QCOMPARE(m_browser.urls.first().toString(QUrl::FullyEncoded), kSearch + encoded);

    // A length's heading and the speaker's column are no words.
    QTreeWidgetItem *heading = row->parent();
    clickCell(tree, heading, 0);
    QVERIFY(!contextMenu(tree, tree->indexFromItem(heading)));
    clickCell(tree, row, 1);
    QCOMPARE(m_browser.urls.size(), 1);
    QVERIFY(boxes.seen.isEmpty());
}

void TestMeanings::addressFromTheLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("List2") << "List2"
                           << "колос"
                           << "%D0%BA%D0%BE%D0%BB%D0%BE%D1%81";
    QTest::newRow("List1") << "List1"
                           << "слово"
                           << "%D1%81%D0%BB%D0%BE%D0%B2%D0%BE";
}

void TestMeanings::addressFromTheLists()
{
    QFETCH(QString, list);
    QFETCH(QString, word);
    QFETCH(QString, encoded);
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("слово")); // the computer answers колос
    QListWidget *l = Drive::list(&w, list);
    const QModelIndex row = listRow(w, qPrintable(list), word);
    QVERIFY(row.isValid());

    // A left click only picks the word out, as before.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(row).center());
    QCOMPARE(l->currentRow(), row.row());
    QVERIFY(m_browser.urls.isEmpty());

    QVERIFY(pickOnlyEntry(contextMenu(l, row), QStringLiteral("Что значит «%1»?").arg(word)));
    QCOMPARE(m_browser.urls.size(), 1);
    QCOMPARE(m_browser.urls.first().toString(QUrl::FullyEncoded), kSearch + encoded);
    // The game goes on untouched.
    QVERIFY(w.game().state().gameOn);
    QCOMPARE(entries(Drive::list(&w, QStringLiteral("List1"))), QStringList{"слово"});

    // Below the last word there is nothing to look up.
    const QPoint below(l->viewport()->width() / 2, l->viewport()->height() - 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, l->viewport()->mapToGlobal(below));
    QApplication::sendEvent(l->viewport(), &event);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestMeanings::wordAddedWithYesAndWordNoLongerInTheDictionary()
{
    GameFolder folder(GameFolder::defaultWords(), GameFolder::defaultMainWords(),
                      GameFolder::boardOf(100));
    BoxDriver boxes;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("вол"));
    click(button(&w, QStringLiteral("Yes")));
    QCOMPARE(entries(Drive::list(&w, QStringLiteral("List1"))), QStringList{"вол"});

    // The player's own word is a word like any other.
    QVERIFY(pickOnlyEntry(contextMenu(Drive::list(&w, QStringLiteral("List1")),
                                      listRow(w, "List1", QStringLiteral("вол"))),
                          QStringLiteral("Что значит «вол»?")));
    QCOMPARE(m_browser.urls.size(), 1);
    QCOMPARE(m_browser.urls.first().toString(QUrl::FullyEncoded),
             kSearch + QStringLiteral("%D0%B2%D0%BE%D0%BB"));

    // Taken out of the dictionary again, it is no longer one to look up:
    // neither in the list nor in the review, which still shows it as said.
    w.game().forgetWord(QStringLiteral("вол"));
    QVERIFY(!contextMenu(Drive::list(&w, QStringLiteral("List1")),
                         listRow(w, "List1", QStringLiteral("вол"))));
    click(button(&w, QStringLiteral("Finish")));
    click(button(&w, QStringLiteral("Review")));
    QVERIFY(QTest::qWaitForWindowExposed(w.reviewWindow()));
    QTreeWidgetItem *row = reviewRow(w, QStringLiteral("вол"));
    QVERIFY(row);
    QCOMPARE(row->text(1), QStringLiteral("вы"));
    QTreeWidget *tree = row->treeWidget();
    clickCell(tree, row, 0);
    QVERIFY(!contextMenu(tree, tree->indexFromItem(row)));
    QCOMPARE(m_browser.urls.size(), 1);
}

void TestMeanings::noBrowserGivesAMessage()
{
    GameFolder folder;
    BoxDriver boxes;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("слово"));
    // A handler that cannot be called: openUrl reports the failure.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "noSuchSlot");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchSlot")));
    QVERIFY(pickOnlyEntry(contextMenu(Drive::list(&w, QStringLiteral("List2")),
                                      listRow(w, "List2", QStringLiteral("колос"))),
                          QStringLiteral("Что значит «колос»?")));
    QTRY_COMPARE(boxes.seen.size(), 1);
    const QString text = boxes.seen.first().text;
    QVERIFY2(text.contains(QStringLiteral("Не удалось открыть браузер")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("«колос»")), qPrintable(text));
    // The address as it reads, in Cyrillic, and a button that copies it.
    const QString address = kSearch + QStringLiteral("колос");
    QVERIFY2(text.contains(address), qPrintable(text));
    QVERIFY2(!text.contains(u'%'), qPrintable(text));
    QVERIFY(boxes.seen.first().buttons.contains(QStringLiteral("Копировать адрес")));
    QVERIFY(m_browser.urls.isEmpty());

    // Again, the address copied this time.
    QGuiApplication::clipboard()->clear();
    boxes.answer(BoxDriver::Answer::Button, QStringLiteral("Копировать адрес"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchSlot")));
    QVERIFY(pickOnlyEntry(contextMenu(Drive::list(&w, QStringLiteral("List2")),
                                      listRow(w, "List2", QStringLiteral("колос"))),
                          QStringLiteral("Что значит «колос»?")));
    QTRY_COMPARE(boxes.seen.size(), 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), address);
    QCOMPARE(QUrl(QGuiApplication::clipboard()->text()),
             WordMeaning::articleUrl(QStringLiteral("колос")));
}

// A word with & (рок&ролл) reads as itself in its entry, not with the &
// taken for the entry's shortcut key; the address holds the & too.
void TestMeanings::ampersandShownAsItself()
{
    QListWidget list;
    list.addItems({QStringLiteral("рок&ролл"), QStringLiteral("&&")});
    WordMeaning::addMenu(&list, [](const QModelIndex &index) { return index.data().toString(); });
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int row = 0; row < list.count(); ++row) {
        const QString word = list.item(row)->text();
        QMenu *menu = contextMenu(&list, list.model()->index(row, 0));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        // iconText is the text as the menu shows it, shortcut marks taken out.
        QCOMPARE(menu->actions().first()->iconText(), QStringLiteral("Что значит «%1»?").arg(word));
        menu->actions().first()->trigger();
        menu->close();
        QCOMPARE(m_browser.urls.size(), row + 1);
        QCOMPARE(m_browser.urls.last(), WordMeaning::articleUrl(word));
    }
}

KRONSLOV_UI_TEST_MAIN(TestMeanings, 800, 600, 96)
#include "tst_meanings.moc"
