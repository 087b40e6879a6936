// A box over a window that goes when it closes: the new-game dialog closes
// when a waiting hard start ends, which may be while a box of the main
// window stands over it. The box must outlive the dialog, and the dialog's
// deletion inside the box's own event loop must free nothing twice (the
// sanitizers' run holds this test too).
#include "UiTest.h"

#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "NewGameDialog.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

using namespace Drive;

namespace {

// Watches for the main window's box while the dialog is open; closes the
// dialog from within the box's loop (as the end of a waiting start does),
// lets its deletion run there, then presses OK.
class OverTheDialog : public QObject
{
public:
    explicit OverTheDialog(MainWindow &w)
        : m_window(w)
    {
        connect(&m_timer, &QTimer::timeout, this, &OverTheDialog::poll);
        m_timer.start(10);
    }

    QStringList texts;
    QList<QPointer<QWidget>> parents;
    bool dialogClosedUnderABox = false;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!m_seen.contains(box)) {
            m_seen << box;
            texts << box->text();
            parents << box->parentWidget();
        }
        if (QPointer<NewGameDialog> dialog = m_window.newGameDialog()) {
            dialog->close(); // deleted later, inside this box's loop
            dialogClosedUnderABox = true;
            return;
        }
        box->button(QMessageBox::Ok)->click();
    }

    MainWindow &m_window;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_seen;
};

} // namespace

class TestBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { UiTest::closeAllWindows(); }

    // A folder whose history cannot be kept (history.sqlite is a folder):
    // the easy game cut short by "Новая игра" is told as not kept while the
    // dialog is the active window.
    void historyNoticeOverTheDialog()
    {
        GameFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("history.sqlite")));
        MainWindow w(folder.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startGame(w, 1, QStringLiteral("кронслов"));
        QVERIFY(w.game().state().gameOn);
        OverTheDialog boxes(w);
        click(button(&w, QStringLiteral("NewGame"))); // cuts the game short
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        click(button(dialog, QStringLiteral("Diff3")));
        QTRY_VERIFY(boxes.dialogClosedUnderABox);
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(QStringLiteral("не сохраняется")),
                 qPrintable(boxes.texts[0]));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(boxes.parents[0].data(), &w);
        // The game goes on: a hard game starts from a new dialog.
        startGame(w, 3);
        QVERIFY(w.game().state().gameOn);
    }

    // An empty words.dat is warned of once it has loaded; the hard start
    // asked for right after the window came up waits for the dictionary and
    // its counts, and ends while the warning stands over its dialog.
    void loadWarningOverAWaitingHardStart()
    {
        GameFolder folder({}, GameFolder::defaultMainWords(), GameFolder::boardOf(-100));
        MainWindow w(folder.path());
        OverTheDialog boxes(w);
        w.show();
        click(button(&w, QStringLiteral("NewGame")));
        QPointer<NewGameDialog> dialog = w.newGameDialog();
        QVERIFY(dialog);
        click(button(dialog, QStringLiteral("Diff3")));
        click(button(dialog, QStringLiteral("OK")));
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(QStringLiteral("словарь пуст")),
                 qPrintable(boxes.texts[0]));
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(boxes.parents[0].data(), &w);
        QTRY_VERIFY(!w.game().isStartWaiting());
        QVERIFY(w.game().state().gameOn);
    }
};

KRONSLOV_UI_TEST_MAIN(TestBoxes, 800, 600, 96)
#include "tst_boxes.moc"
