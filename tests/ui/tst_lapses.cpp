#include "UiTest.h"

#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QPointer>
#include <QSignalSpy>

using namespace Drive;

namespace {

const QString kInvitation = QStringLiteral("Нажмите кнопку \"Новая игра\"");

bool questionShown(const MainWindow &w)
{
    const bool yes = button(&w, QStringLiteral("Yes"))->isVisibleTo(&w);
    const bool no = button(&w, QStringLiteral("No"))->isVisibleTo(&w);
    if (yes != no)
        qWarning("Yes and No disagree");
    return yes && no;
}

} // namespace

// What the board offers once the game has moved on: the question's answers
// go with the word they ask about, and a dialog cancelled leaves a board
// that says how to start.
class TestLapses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    void questionLapses_data();
    void questionLapses();
    void questionStaysForItsWord();
    void afterCancelAsBeforeFirstGame_data();
    void afterCancelAsBeforeFirstGame();
};

void TestLapses::questionLapses_data()
{
    QTest::addColumn<QString>("lapse");
    for (const char *lapse : {"known word", "unfitting word", "word said before", "short word",
                              "pass", "countdown's end", "finish", "new game", "new game started"})
        QTest::newRow(lapse) << QString::fromLatin1(lapse);
}

// "волк" fits "кронслов" but is not in the dictionary: the question opens.
void TestLapses::questionLapses()
{
    QFETCH(QString, lapse);
    // No result enters this board, so the game's end asks for no name.
    GameFolder folder{GameFolder::defaultWords(), GameFolder::defaultMainWords(),
                      GameFolder::boardOf(1000)};
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("1"));
    say(w, QStringLiteral("слон"));
    say(w, QStringLiteral("волк"));
    QVERIFY(questionShown(w));

    QLineEdit *myword = edit(&w, QStringLiteral("myword"));
    if (lapse == QLatin1String("known word")) {
        myword->clear();
        say(w, QStringLiteral("клон"));
        QCOMPARE(entries(list(&w, QStringLiteral("List1"))).last(), QStringLiteral("клон"));
    } else if (lapse == QLatin1String("unfitting word")) {
        myword->clear();
        say(w, QStringLiteral("кот"));
        QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
                 QStringLiteral("Это слово не подходит"));
    } else if (lapse == QLatin1String("word said before")) {
        myword->clear();
        say(w, QStringLiteral("слон"));
        QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
                 QStringLiteral("Это слово уже было!"));
    } else if (lapse == QLatin1String("short word")) {
        myword->clear();
        say(w, QStringLiteral("в"));
    } else if (lapse == QLatin1String("pass")) {
        click(button(&w, QStringLiteral("Pass")));
        QVERIFY(w.game().state().gameOn);
    } else if (lapse == QLatin1String("countdown's end")) {
        const int before = list(&w, QStringLiteral("List2"))->count();
        // The second runs out on the eleventh tick of a tenth of a second.
        for (int tick = 0; tick < 11; ++tick)
            w.game().countdownTick();
        QCOMPARE(list(&w, QStringLiteral("List2"))->count(), before + 1);
    } else if (lapse == QLatin1String("finish")) {
        click(button(&w, QStringLiteral("Finish")));
        QVERIFY(!w.game().state().gameOn);
    } else if (lapse == QLatin1String("new game")) {
        click(button(&w, QStringLiteral("NewGame")));
        QVERIFY(w.newGameDialog());
    } else {
        startGame(w, 1, QStringLiteral("кронслов"));
        QVERIFY(w.game().state().gameOn);
    }
    QVERIFY(!questionShown(w));
}

// Answered neither way, the question stays while its word is the last said,
// and asks again about the next unknown word.
void TestLapses::questionStaysForItsWord()
{
    GameFolder folder;
    MainWindow w(folder.path());
    startGame(w, 1, QStringLiteral("кронслов"));
    say(w, QStringLiteral("волк"));
    QVERIFY(questionShown(w));
    edit(&w, QStringLiteral("myword"))->clear();
    say(w, QStringLiteral("волос"));
    QVERIFY(questionShown(w));
    QCOMPARE(label(&w, QStringLiteral("Status"))->text(),
             QStringLiteral("Не знаю такого слова. Записать?"));
    click(button(&w, QStringLiteral("Yes")));
    QCOMPARE(entries(list(&w, QStringLiteral("List1"))), QStringList{QStringLiteral("волос")});
    QVERIFY(!questionShown(w));
}

void TestLapses::afterCancelAsBeforeFirstGame_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("before a first game") << false << false;
    QTest::newRow("after Cancel") << true << false;
    QTest::newRow("after the close box") << true << true;
}

// The dialog cancelled after a game: the status line invites a new game as
// at start, and Say and Pass give the same refusal.
void TestLapses::afterCancelAsBeforeFirstGame()
{
    QFETCH(bool, cancelled);
    QFETCH(bool, closeBox);
    GameFolder folder;
    folder.copyCues();
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (cancelled) {
        startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
        say(w, QStringLiteral("слон"));
        click(button(&w, QStringLiteral("NewGame")));
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        if (closeBox)
            dialog->close();
        else
            click(button(dialog, QStringLiteral("Cancel")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
    }
    QLabel *status = label(&w, QStringLiteral("Status"));
    QCOMPARE(status->text(), kInvitation);
    QCOMPARE(textColour(status), QColor(0, 0, 0));

    QSignalSpy cues(&w, &MainWindow::cuePlayed);
    say(w, QStringLiteral("слон"));
    click(button(&w, QStringLiteral("Pass")));
    QCOMPARE(cues.count(), 2);
    for (const QList<QVariant> &cue : std::as_const(cues))
        QCOMPARE(static_cast<Cue>(cue.at(0).toInt()), Cue::Illegal);
    QCOMPARE(status->text(), kInvitation);
    QCOMPARE(list(&w, QStringLiteral("List1"))->count(), 0);
    QCOMPARE(list(&w, QStringLiteral("List2"))->count(), 0);
    QVERIFY(!w.game().state().gameOn);
}

KRONSLOV_UI_TEST_MAIN(TestLapses, 800, 600, 96)

#include "tst_lapses.moc"
