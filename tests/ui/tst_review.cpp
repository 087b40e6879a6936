#include "UiTest.h"

#include "BoxDriver.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "ReviewWindow.h"

#include <QSignalSpy>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

using namespace Drive;

// The review window through the main window's controls, in whole games.
class TestReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void refusedBeforeTheFirstGame_data();
    void refusedBeforeTheFirstGame();
    void duringAnEasyGameOnlyCounts();
    void afterAGameAgainstTheWeakComputer();
    void wordAddedWithYesIsThePlayers();
    void refreshedOnceAfterEachCall_data();
    void refreshedOnceAfterEachCall();
    void oneWindowInFrontOfTheMainOneAndClosedWithIt();

private:
    // The rows of the tree: a group's text, then "word|speaker" for each word.
    static QStringList rows(const QTreeWidget *tree)
    {
        QStringList r;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = tree->topLevelItem(i);
            r << group->text(0) + (group->text(1).isEmpty() ? QString() : u'|' + group->text(1));
            for (int j = 0; j < group->childCount(); ++j)
                r << group->child(j)->text(0) + u'|' + group->child(j)->text(1);
        }
        return r;
    }
    static QTreeWidget *words(const MainWindow &w)
    {
        return w.reviewWindow() ? find<QTreeWidget>(w.reviewWindow(), QStringLiteral("Words"))
                                : nullptr;
    }
    static QString text(const MainWindow &w, const char *name)
    {
        return label(w.reviewWindow(), QLatin1String(name))->text();
    }
    static void openReview(MainWindow &w) { click(button(&w, QStringLiteral("Review"))); }
};

void TestReview::refusedBeforeTheFirstGame_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("F3") << true;
}

void TestReview::refusedBeforeTheFirstGame()
{
    QFETCH(bool, byKey);
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    const auto ask = [&] {
        if (byKey)
            QTest::keyClick(&w, Qt::Key_F3);
        else
            openReview(w);
    };
    ask();
    QCOMPARE(cues.size(), 1);
    QCOMPARE(cues.at(0).at(0).toInt(), int(Cue::Illegal));
    QVERIFY(!w.reviewWindow());
    QVERIFY(UiTest::visibleWindows(QStringLiteral("ReviewForm")).isEmpty());

    // A new-game dialog cancelled starts no game either.
    click(button(&w, QStringLiteral("NewGame")));
    click(button(w.newGameDialog(), QStringLiteral("Cancel")));
    ask();
    QCOMPARE(cues.size(), 2);
    QVERIFY(!w.reviewWindow());

    // Once a game has started it opens.
    startGame(w, 1, QStringLiteral("кронслов"));
    cues.clear();
    ask();
    QVERIFY(w.reviewWindow());
    QVERIFY(w.reviewWindow()->isVisible());
    QVERIFY(cues.isEmpty());
}

void TestReview::duringAnEasyGameOnlyCounts()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    startGame(w, 1, QStringLiteral("кронслов"));
    openReview(w);
    QVERIFY(w.reviewWindow());
    QVERIFY(QTest::qWaitForWindowExposed(w.reviewWindow()));
    QCOMPARE(w.reviewWindow()->windowTitle(), QStringLiteral("Разбор игры"));

    // слово, колос; слон, клон; нос, сон, ров fit КРОНСЛОВ.
    QCOMPARE(text(w, "Summary"), QStringLiteral("Ещё можно назвать: 7 слов — 2 из 5 букв, 2 из 4 "
                                                "букв, 3 из 3 букв"));
    QCOMPARE(rows(words(w)), (QStringList{"5 букв|2", "4 буквы|2", "3 буквы|3"}));

    // The player's word and the computer's answer (колос, the first of the
    // longest) are counted off at once.
    say(w, QStringLiteral("слово"));
    QCOMPARE(entries(list(&w, QStringLiteral("List2"))), QStringList{QStringLiteral("колос")});
    QCOMPARE(text(w, "Summary"),
             QStringLiteral("Ещё можно назвать: 5 слов — 2 из 4 букв, 3 из 3 букв"));
    QCOMPARE(rows(words(w)), (QStringList{"4 буквы|2", "3 буквы|3"}));

    // No word of the dictionary is shown anywhere in the window.
    QString shown;
    for (const QLabel *l : w.reviewWindow()->findChildren<QLabel *>())
        if (l->isVisible())
            shown += l->text() + u'\n';
    shown += rows(words(w)).join(u'\n');
    for (const QString &word : GameFolder::defaultWords())
        QVERIFY2(!shown.contains(word, Qt::CaseInsensitive), qPrintable(word));
    QVERIFY(!label(w.reviewWindow(), QStringLiteral("Longest"))->isVisible());
    QVERIFY(!label(w.reviewWindow(), QStringLiteral("Legend"))->isVisible());
}

void TestReview::afterAGameAgainstTheWeakComputer()
{
    // A board that the result does not enter, so no box interrupts.
    GameFolder folder(GameFolder::defaultWords(), GameFolder::defaultMainWords(),
                      GameFolder::boardOf(100));
    BoxDriver boxes;
    MainWindow w(folder.path());
    w.show();
    // Every draw of the weak computer gives it three letters: it says нос, сон
    // and ров and leaves the longer words.
    w.game().setDrawSource([] { return 0.5f; });
    click(button(&w, QStringLiteral("NewGame")));
    click(button(w.newGameDialog(), QStringLiteral("comp1")));
    edit(w.newGameDialog(), QStringLiteral("InputWord"))->setText(QStringLiteral("кронслов"));
    click(button(w.newGameDialog(), QStringLiteral("OK")));
    QVERIFY(w.game().state().gameOn);
    QCOMPARE(w.game().state().strength, Strength::Weak);

    openReview(w); // open through the end: it follows the game
    say(w, QStringLiteral("слон"));
    for (int i = 0; i < 10 && w.game().state().gameOn; ++i)
        click(button(&w, QStringLiteral("Pass")));
    QVERIFY(!w.game().state().gameOn);
    QCOMPARE(entries(list(&w, QStringLiteral("List2"))), (QStringList{"нос", "сон", "ров"}));

    QVERIFY(w.reviewWindow());
    QCOMPARE(text(w, "ReviewMainWord"), QStringLiteral("КРОНСЛОВ"));
    QCOMPARE(rows(words(w)), (QStringList{"5 букв", "слово|никто", "колос|никто", "4 буквы",
                                          "слон|вы", "клон|никто", "3 буквы", "нос|компьютер",
                                          "сон|компьютер", "ров|компьютер"}));
    QCOMPARE(text(w, "Summary"), QStringLiteral("Вы назвали 1 слово (4 очка), компьютер — 3 "
                                                "слова (9 очков), не названо 3 слова (14 очков)."));
    QCOMPARE(text(w, "Longest"), QStringLiteral("Никто не назвал (5 букв): слово, колос"));
    // Marked in words, with colours explained beside them.
    QVERIFY(label(w.reviewWindow(), QStringLiteral("Legend"))->isVisible());
    QVERIFY(text(w, "Legend").contains(QStringLiteral("«никто»")));
    const QTreeWidgetItem *slon = words(w)->topLevelItem(1)->child(0);
    const QTreeWidgetItem *klon = words(w)->topLevelItem(1)->child(1);
    QVERIFY(slon->background(0).color() != klon->background(0).color());
    QVERIFY(boxes.seen.isEmpty());
}

void TestReview::wordAddedWithYesIsThePlayers()
{
    GameFolder folder;
    BoxDriver boxes;
    MainWindow w(folder.path());
    w.show();
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("сноб")); // no Б: refused
    edit(&w, QStringLiteral("myword"))->clear();
    say(w, QStringLiteral("вол"));
    QVERIFY(button(&w, QStringLiteral("Yes"))->isVisible());
    click(button(&w, QStringLiteral("Yes")));
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{QStringLiteral("вол")});

    // Passed to the end, the review shows the new word as the player's.
    for (int i = 0; i < 20 && w.game().state().gameOn; ++i)
        click(button(&w, QStringLiteral("Pass")));
    QVERIFY(!w.game().state().gameOn);
    openReview(w);
    const QStringList r = rows(words(w));
    QVERIFY2(r.contains(QStringLiteral("вол|вы")), qPrintable(r.join(u' ')));
    QCOMPARE(r.last(), QStringLiteral("вол|вы")); // the dictionary's order: added last
}

// The window follows the game once a call of the game has returned, never
// inside one (where it would read the core in the middle of its move): one
// Yes, one word, one pass, the whole game played out each refresh it once,
// with the word already in the dictionary it reads.
void TestReview::refreshedOnceAfterEachCall_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("Yes") << "Yes";
    QTest::newRow("a known word") << "say";
    QTest::newRow("a pass") << "Pass";
    QTest::newRow("Закончить игру") << "Finish";
}

void TestReview::refreshedOnceAfterEachCall()
{
    QFETCH(QString, move);
    GameFolder folder;
    BoxDriver boxes;
    MainWindow w(folder.path());
    w.show();
    startGame(w, 1, QStringLiteral("кронслов"));
    if (move == QLatin1String("Yes"))
        say(w, QStringLiteral("вол"));
    openReview(w);
    QVERIFY(w.reviewWindow());
    QStringList seen; // at each refresh: inside a call or not, and the summary
    connect(w.reviewWindow(), &ReviewWindow::refreshed, &w, [&] {
        seen << QStringLiteral("%1 %2").arg(w.isInGameCall() ? "inside" : "after",
                                            text(w, "Summary"));
    });

    if (move == QLatin1String("say"))
        say(w, QStringLiteral("слово"));
    else
        click(button(&w, move));
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().startsWith(QStringLiteral("after")), qPrintable(seen.first()));

    // What it showed is what a window opened now shows.
    const QString shown = text(w, "Summary");
    w.reviewWindow()->close();
    delete w.reviewWindow();
    openReview(w);
    QCOMPARE(text(w, "Summary"), shown);
}

void TestReview::oneWindowInFrontOfTheMainOneAndClosedWithIt()
{
    GameFolder folder;
    auto owner = std::make_unique<MainWindow>(folder.path());
    MainWindow *w = owner.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    startGame(*w, 1, QStringLiteral("кронслов"));
    QTest::keyClick(w, Qt::Key_F3);
    QPointer<ReviewWindow> review = w->reviewWindow();
    QVERIFY(review);
    QVERIFY(QTest::qWaitForWindowExposed(review));
    QVERIFY(!review->isModal());
    QCOMPARE(review->windowHandle()->transientParent(), w->windowHandle());
    // X11 keeps only dialogs and tool windows in front of their owner.
    QCOMPARE(review->windowType(), Qt::Dialog);

    // Asked again, by button or key, the same window comes to the front.
    review->showMinimized();
    openReview(*w);
    QCOMPARE(w->reviewWindow(), review.data());
    QVERIFY(!review->isMinimized());
    QTest::keyClick(w, Qt::Key_F3);
    QCOMPARE(UiTest::visibleWindows(QStringLiteral("ReviewForm")).size(), 1);

    // It blocks nothing: the game goes on while it is open.
    say(*w, QStringLiteral("слово"));
    QCOMPARE(entries(list(w, QStringLiteral("List1"))), QStringList{QStringLiteral("слово")});

    // Closed (here with Esc), it is gone; opened again, a new one.
    QTest::keyClick(review, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!review);
    openReview(*w);
    review = w->reviewWindow();
    QVERIFY(review);

    // It goes with the main window, which itself is only hidden, as the
    // program's window is when the player closes it.
    w->close();
    QVERIFY(!w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!review);
    QVERIFY(UiTest::visibleWindows(QStringLiteral("ReviewForm")).isEmpty());
}

KRONSLOV_UI_TEST_MAIN(TestReview, 800, 600, 96)
#include "tst_review.moc"
