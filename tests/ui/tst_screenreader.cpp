#include "UiTest.h"

#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "MainWindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Drive;

namespace {

// Every change of a name told to the accessibility bus: whose, and the name.
struct Told {
    QString control;
    QString name;
};
QList<Told> toldSoFar;

void hear(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::NameChanged || !event->object())
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    toldSoFar.append({event->object()->objectName(), iface ? iface->text(QAccessible::Name) : ""});
}

QStringList toldOf(const QString &control)
{
    QStringList names;
    for (const Told &t : std::as_const(toldSoFar))
        if (t.control == control)
            names << t.name;
    return names;
}

QAccessibleInterface *accessibleOf(QWidget *w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

// What a screen reader finds in the main window and hears from it, through
// Qt's accessibility interface.
class TestScreenReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init() { toldSoFar.clear(); }
    void cleanup() { UiTest::closeAllWindows(); }

    void everyControlNamed();
    void namesOfTheBoard_data();
    void namesOfTheBoard();
    void changesTold();
};

void TestScreenReader::initTestCase()
{
    QAccessible::installUpdateHandler(hear);
    // As a screen reader's connection does it; the offscreen platform has
    // no assistive technology to wait for.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
}

// Every child of the window, shown or hidden, has a name.
void TestScreenReader::everyControlNamed()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface *window = accessibleOf(&w);
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Кронслов"));
    QStringList unnamed;
    int controls = 0;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        ++controls;
        if (child->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << child->object()->objectName();
    }
    QVERIFY(controls >= 23);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
}

void TestScreenReader::namesOfTheBoard_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("described");
    QTest::newRow("List1") << "List1"
                           << "Ваши слова" << true;
    QTest::newRow("List2") << "List2"
                           << "Слова компьютера" << true;
    QTest::newRow("myword") << "myword"
                            << "Ваше слово" << true;
    QTest::newRow("MainWord") << "MainWord"
                              << "КРОНСЛОВ" << true;
    QTest::newRow("BTime") << "BTime"
                           << "Секунд на ход: 30" << true;
    QTest::newRow("Score1") << "Score1"
                            << "Вы. Очки: 0" << false;
    QTest::newRow("Score2") << "Score2"
                            << "Компьютер. Очки: 0" << false;
    QTest::newRow("Status") << "Status"
                            << "Ваш ход..." << true;
    QTest::newRow("Pass") << "Pass"
                          << "Пропускаю ход" << true;
    QTest::newRow("Yes") << "Yes"
                         << "ДА" << true;
}

void TestScreenReader::namesOfTheBoard()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(bool, described);
    GameFolder folder;
    MainWindow w(folder.path());
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    QAccessibleInterface *iface = accessibleOf(find<QWidget>(&w, control));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(!iface->text(QAccessible::Description).isEmpty(), described);
}

// The computer's word, each score and the status, told as they change; a
// refusal told again when it comes again.
void TestScreenReader::changesTold()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    startGame(w, 1, QStringLiteral("кронслов"));
    toldSoFar.clear();

    say(w, QStringLiteral("слон"));
    QCOMPARE(toldOf(QStringLiteral("Score1")), QStringList{QStringLiteral("Вы. Очки: 4")});
    QCOMPARE(toldOf(QStringLiteral("Score2")), QStringList{QStringLiteral("Компьютер. Очки: 5")});
    QCOMPARE(toldOf(QStringLiteral("Status")),
             QStringList{QStringLiteral("Компьютер: слово. Ваш ход...")});

    toldSoFar.clear();
    click(button(&w, QStringLiteral("Pass")));
    const QString second = list(&w, QStringLiteral("List2"))->item(1)->text();
    QCOMPARE(toldOf(QStringLiteral("Status")),
             QStringList{QStringLiteral("Компьютер: %1. Ваш ход...").arg(second)});
    QCOMPARE(toldOf(QStringLiteral("Score2")), QStringList{QStringLiteral("Компьютер. Очки: 10")});

    toldSoFar.clear();
    edit(&w, QStringLiteral("myword"))->clear();
    say(w, QStringLiteral("кот"));
    say(w, QStringLiteral("кот"));
    QCOMPARE(toldOf(QStringLiteral("Status")),
             QStringList(2, QStringLiteral("Это слово не подходит")));
    QVERIFY(toldOf(QStringLiteral("Score1")).isEmpty());
}

KRONSLOV_UI_TEST_MAIN(TestScreenReader, 800, 600, 96)

#include "tst_screenreader.moc"
