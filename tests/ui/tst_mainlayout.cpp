#include "UiTest.h"

#include "AboutWindow.h"
#include "ArchiveWindow.h"
#include "Drive.h"
#include "GameFolder.h"
#include "GameHint.h"
#include "GameRank.h"
#include "HistoryFixture.h"
#include "HistoryStore.h"
#include "HonourBoardWindow.h"
#include "MainWindow.h"
#include "NewGameDialog.h"
#include "NextWordLabel.h"
#include "ReviewWindow.h"
#include "StatsWindow.h"
#include "TitleBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimeZone>

#include <cmath>

using namespace Drive;

namespace {

// The offscreen screen of this run, from KRONSLOV_TEST_SCREEN ("width height
// dpi", set for each run by CMakeLists.txt); 800 x 600 at 96 DPI without it.
// A description that does not read stops the run rather than testing the
// default screen under another screen's name.
struct TestScreen {
    int width = 800;
    int height = 600;
    int dpi = 96;
};

TestScreen testScreen()
{
    TestScreen screen;
    const QByteArray description = qgetenv("KRONSLOV_TEST_SCREEN").simplified();
    if (description.isEmpty())
        return screen;
    const QList<QByteArray> fields = description.split(' ');
    bool ok[3] = {};
    if (fields.size() == 3) {
        screen.width = fields[0].toInt(&ok[0]);
        screen.height = fields[1].toInt(&ok[1]);
        screen.dpi = fields[2].toInt(&ok[2]);
    }
    if (!ok[0] || !ok[1] || !ok[2] || screen.width <= 0 || screen.height <= 0 || screen.dpi <= 0)
        qFatal("KRONSLOV_TEST_SCREEN is \"%s\", not \"width height dpi\"", description.constData());
    return screen;
}

const TestScreen kScreen = testScreen();

} // namespace

// The layouts made from the screen's size, run once per screen.
class TestMainLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup() { UiTest::closeAllWindows(); }

    void figuresFor800x600_data();
    void figuresFor800x600();
    void buttonColumnAndBanner();
    void rulesFillTheMaximisedWindow();
    void yesNoCoverNothing();
    void finishCoversNothing();
    void reviewButtonsCoverNothing();
    void statsButtonCoversNothing();
    void dailyCoversNothing();
    void everyTableButtonCoversNothing();
    void nextWordCoversNothing();
    void archiveWindowFits();
    void rankAndHintFit();
    void aboutWindowLayout();
    void aboutWindowClosesOnAnyClick_data();
    void aboutWindowClosesOnAnyClick();
    void dialogsCentred();
    void newFormFixedSize();
    void reviewTitleFits_data();
    void reviewTitleFits();
    void statsColumnsFit();

private:
    float px = 15, py = 15; // twips per pixel
    QRect area;             // the screen's area, in pixels
    float W = 0, H = 0;     // and in twips
};

void TestMainLayout::initTestCase()
{
    qInfo("screen %d x %d at %d dpi", kScreen.width, kScreen.height, kScreen.dpi);
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->geometry().size(), QSize(kScreen.width, kScreen.height));
    QCOMPARE(screen->logicalDotsPerInchX(), qreal(kScreen.dpi));
    px = 1440.0f / float(kScreen.dpi);
    py = px;
    area = screen->availableGeometry();
    W = float(area.width()) * px;
    H = float(area.height()) * py;
}

void TestMainLayout::figuresFor800x600_data()
{
    if (kScreen.width != 800 || kScreen.height != 600 || kScreen.dpi != 96)
        QSKIP("the figures are those of an 800 x 600 screen at 15 twips per pixel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("expected");

    QTest::newRow("button column left") << "NewGame"
                                        << "left" << 355;
    for (const char *b : {"Say", "Pass", "Record", "About"})
        QTest::newRow(qPrintable(QStringLiteral("%1 left").arg(QLatin1String(b))))
            << QString::fromLatin1(b) << "left" << 355;
    QTest::newRow("List1 width") << "List1"
                                 << "width" << 335;
    QTest::newRow("List2 width") << "List2"
                                 << "width" << 335;
    QTest::newRow("List1 height") << "List1"
                                  << "height" << 363;
    QTest::newRow("List2 height") << "List2"
                                  << "height" << 363;
    QTest::newRow("List2 left") << "List2"
                                << "left" << 455;
    QTest::newRow("Score1 top") << "Score1"
                                << "top" << 443;
    QTest::newRow("Score2 top") << "Score2"
                                << "top" << 443;
    QTest::newRow("Score2 left") << "Score2"
                                 << "left" << 455;
    QTest::newRow("Label2 left") << "Label2"
                                 << "left" << 455;
    QTest::newRow("About top") << "About"
                               << "top" << 410;
    QTest::newRow("Say top") << "Say"
                             << "top" << 228;
    QTest::newRow("Pass top") << "Pass"
                              << "top" << 281;
    QTest::newRow("Record top") << "Record"
                                << "top" << 367;
    QTest::newRow("Snd top") << "Snd"
                             << "top" << 443;
    QTest::newRow("BTime top") << "BTime"
                               << "top" << 113;
    QTest::newRow("myword top") << "myword"
                                << "top" << 488;
    QTest::newRow("myword width") << "myword"
                                  << "width" << 335;
    QTest::newRow("Label3 top") << "Label3"
                                << "top" << 463;
    QTest::newRow("Status top") << "Status"
                                << "top" << 513;
    QTest::newRow("Status width") << "Status"
                                  << "width" << 800;
    QTest::newRow("MainWord width") << "MainWord"
                                    << "width" << 800;
    QTest::newRow("MainWord left") << "MainWord"
                                   << "left" << 8;
    QTest::newRow("Image1 width") << "Image1"
                                  << "width" << 800;
    QTest::newRow("Image1 height") << "Image1"
                                   << "height" << 600;
    QTest::newRow("List1 left") << "List1"
                                << "left" << 8;
    QTest::newRow("List1 top") << "List1"
                               << "top" << 80;
}

void TestMainLayout::figuresFor800x600()
{
    QFETCH(QString, name);
    QFETCH(QString, edge);
    QFETCH(int, expected);

    GameFolder folder;
    MainWindow w(folder.path());
    QWidget *c = find<QWidget>(&w, name);
    QVERIFY(c);
    const QRect g = c->geometry();
    const int actual = edge == "left"    ? g.left()
                       : edge == "top"   ? g.top()
                       : edge == "width" ? g.width()
                                         : g.height();
    QVERIFY2(std::abs(actual - expected) <= 1,
             qPrintable(QStringLiteral("%1 %2 is %3, not %4 within a pixel")
                            .arg(name, edge)
                            .arg(actual)
                            .arg(expected)));
}

void TestMainLayout::buttonColumnAndBanner()
{
    GameFolder folder;
    MainWindow w(folder.path());
    const bool narrow = kScreen.width == 640 && kScreen.dpi == 96;
    const float bw = narrow ? 1735.5f : 1335.0f;
    const float bh = narrow ? 330.0f : 495.0f;
    for (const char *name : {"NewGame", "Say", "Pass", "Record", "About"}) {
        const QRect g = find<QWidget>(&w, QLatin1String(name))->geometry();
        QVERIFY2(std::abs(float(g.width()) - bw / px) <= 1.0f, name);
        QVERIFY2(std::abs(float(g.height()) - bh / py) <= 1.0f, name);
    }
    QCOMPARE(w.layoutTwips().NewGame.width, bw);
    QCOMPARE(w.layoutTwips().Say.height, bh);
    QCOMPARE(label(&w, QStringLiteral("MainWord"))->font().pointSizeF(), narrow ? 22.0 : 27.75);

    // The sound switch keeps its size on every screen.
    const QRect snd = find<QWidget>(&w, QStringLiteral("Snd"))->geometry();
    QVERIFY(std::abs(float(snd.width()) - 945.0f / px) <= 1.0f);
    QVERIFY(std::abs(float(snd.height()) - 465.0f / py) <= 1.0f);
    // ... and stands centred right below About.
    const QRect about = find<QWidget>(&w, QStringLiteral("About"))->geometry();
    QVERIFY(std::abs(snd.top() - (about.bottom() + 1)) <= 1);
    QVERIFY(std::abs(snd.center().x() - about.center().x()) <= 1);
}

void TestMainLayout::rulesFillTheMaximisedWindow()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.isMaximized());
    const QRect client = w.rect();

    // The rules fill the screen's area: the picture covers the window, and
    // the lowest controls stand inside its client area (the status line is as
    // wide as the screen and the computer's score keeps its first width, so
    // only their heights are looked at).
    QVERIFY(find<QWidget>(&w, QStringLiteral("Image1"))->geometry().contains(client));
    for (const char *name : {"Status", "myword", "Label3", "Score1", "Score2", "Snd", "List2"}) {
        const QRect g = find<QWidget>(&w, QLatin1String(name))->geometry();
        QVERIFY2(g.top() >= 0 && g.bottom() <= client.bottom(), name);
        if (qstrcmp(name, "Status") != 0 && qstrcmp(name, "Score2") != 0)
            QVERIFY2(g.left() >= 0 && g.right() <= client.right(), name);
    }
    // The status line ends 30 pixels above the bottom of the screen.
    const QRect status = label(&w, QStringLiteral("Status"))->geometry();
    QVERIFY(std::abs((area.height() - (status.bottom() + 1)) - 30) <= 1);
}

void TestMainLayout::yesNoCoverNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.questionOpen(true);

    const QWidget *yes = find<QWidget>(&w, QStringLiteral("Yes"));
    const QWidget *no = find<QWidget>(&w, QStringLiteral("No"));
    QVERIFY(yes->isVisible() && no->isVisible());
    for (const QWidget *b : {yes, no})
        QVERIFY(w.rect().contains(b->geometry()));
    QVERIFY(!yes->geometry().intersects(no->geometry()));
    for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The rank stands there once a game is over, when the answers are
        // gone (rankAndHintFit); "Продолжить игру" is never shown with them
        // (everyTableButtonCoversNothing).
        if (other == yes || other == no || other->objectName() == QLatin1String("Image1") ||
            other->objectName() == QLatin1String("Rank") ||
            other->objectName() == QLatin1String("Resume"))
            continue;
        for (const QWidget *b : {yes, no})
            QVERIFY2(
                !b->geometry().intersects(other->geometry()),
                qPrintable(b->objectName() + QStringLiteral(" covers ") + other->objectName()));
    }
    // Side by side on the computer's half, under its score.
    QVERIFY(yes->geometry().left() >= find<QWidget>(&w, QStringLiteral("List2"))->x());
    QCOMPARE(yes->y(), no->y());
}

void TestMainLayout::finishCoversNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.isMaximized());
    // Everything shown that a timed game shows.
    w.questionOpen(true);
    w.countdownShown(QString());

    const QWidget *finish = find<QWidget>(&w, QStringLiteral("Finish"));
    QVERIFY(finish && finish->isVisible());
    QCOMPARE(qobject_cast<const QAbstractButton *>(finish)->text(),
             QStringLiteral("Закончить игру"));
    const QRect g = finish->geometry();
    QVERIFY(w.rect().contains(g));
    for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == finish || other->isWindow() || other->objectName() == QLatin1String("Image1"))
            continue;
        QVERIFY2(!g.intersects(other->geometry()),
                 qPrintable(QStringLiteral("Finish covers ") + other->objectName()));
    }
    // A button of the column, in the space between Pass and Record.
    const QRect pass = find<QWidget>(&w, QStringLiteral("Pass"))->geometry();
    const QRect record = find<QWidget>(&w, QStringLiteral("Record"))->geometry();
    QCOMPARE(g.left(), pass.left());
    QCOMPARE(g.width(), pass.width());
    QVERIFY(g.top() > pass.bottom() + 1);
    QVERIFY(g.bottom() + 1 < record.top());
    QVERIFY(std::abs((g.top() - pass.bottom()) - (record.top() - g.bottom())) <= 1);
    // As high as the others wherever the space allows it, as on every
    // supported screen.
    QCOMPARE(g.height(), pass.height());
    // Its caption fits: shrunk where it has to be, never cut.
    const QFontMetrics metrics(finish->font());
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("Закончить игру")) <= g.width() - 6);
}

// The buttons beyond the board's own: in the button column between the
// seconds and `Say`, inside the window and clear of every control, with the
// seconds and the answer buttons shown.
void TestMainLayout::reviewButtonsCoverNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.questionOpen(true);
    w.countdownShown(QStringLiteral("30"));

    const QRect newGame = find<QWidget>(&w, QStringLiteral("NewGame"))->geometry();
    const QRect bTime = find<QWidget>(&w, QStringLiteral("BTime"))->geometry();
    const QRect say = find<QWidget>(&w, QStringLiteral("Say"))->geometry();
    QList<QWidget *> added;
    for (const char *name : {"Review", "MyWords"})
        added << find<QWidget>(&w, QLatin1String(name));
    for (const QWidget *b : std::as_const(added)) {
        const QRect g = b->geometry();
        const char *name = qPrintable(b->objectName());
        QVERIFY2(b->isVisible(), name);
        QVERIFY2(w.rect().contains(g), name);
        QVERIFY2(g.top() > bTime.bottom() && g.bottom() < say.top(), name);
        QCOMPARE(g.left(), newGame.left());
        QCOMPARE(g.width(), newGame.width());
        // High enough for a line of its caption, never higher than the column's
        // (within the pixel its edges may round to).
        QVERIFY2(g.height() >= 18 && g.height() <= newGame.height() + 1, name);
        for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other == b || other->isWindow() || other->objectName() == QLatin1String("Image1"))
                continue;
            QVERIFY2(
                !g.intersects(other->geometry()),
                qPrintable(b->objectName() + QStringLiteral(" covers ") + other->objectName()));
        }
        // The caption fits its button.
        const auto *button = qobject_cast<const QPushButton *>(b);
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) <= g.width() - 6);
    }
}

// The statistics' button: a button of the column between the banner and
// `NewGame`, inside the window and clear of every control, with everything
// shown that a timed game shows.
void TestMainLayout::statsButtonCoversNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.questionOpen(true);
    w.countdownShown(QStringLiteral("30"));

    const auto *stats =
        qobject_cast<const QPushButton *>(find<QWidget>(&w, QStringLiteral("Stats")));
    QVERIFY(stats && stats->isVisible());
    QCOMPARE(stats->text(), QStringLiteral("Статистика"));
    const QRect g = stats->geometry();
    const QRect newGame = find<QWidget>(&w, QStringLiteral("NewGame"))->geometry();
    const QRect banner = find<QWidget>(&w, QStringLiteral("MainWord"))->geometry();
    QVERIFY(w.rect().contains(g));
    QVERIFY(g.top() > banner.bottom() && g.bottom() < newGame.top());
    QCOMPARE(g.left(), newGame.left());
    QCOMPARE(g.width(), newGame.width());
    QVERIFY2(g.height() >= 18 && g.height() <= newGame.height() + 1,
             qPrintable(QString::number(g.height())));
    for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == stats || other->isWindow() || other->objectName() == QLatin1String("Image1"))
            continue;
        QVERIFY2(!g.intersects(other->geometry()),
                 qPrintable(QStringLiteral("Stats covers ") + other->objectName()));
    }
    QVERIFY(QFontMetrics(stats->font()).horizontalAdvance(stats->text()) <= g.width() - 6);
}

// The word of the day's button: in the button column between the sound
// switch and the status line, clear of every control with everything a game
// shows; the day's status lines fit the status line.
void TestMainLayout::dailyCoversNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.questionOpen(true);
    w.countdownShown(QStringLiteral("30"));

    const auto *daily =
        qobject_cast<const QPushButton *>(find<QWidget>(&w, QStringLiteral("Daily")));
    QVERIFY(daily && daily->isVisible());
    QCOMPARE(daily->text(), QStringLiteral("Слово дня"));
    const QRect g = daily->geometry();
    QVERIFY(w.rect().contains(g));
    const QRect newGame = find<QWidget>(&w, QStringLiteral("NewGame"))->geometry();
    const QRect snd = find<QWidget>(&w, QStringLiteral("Snd"))->geometry();
    const QRect status = find<QWidget>(&w, QStringLiteral("Status"))->geometry();
    QCOMPARE(g.left(), newGame.left());
    QCOMPARE(g.width(), newGame.width());
    QVERIFY(g.top() > snd.bottom() && g.bottom() < status.top());
    QVERIFY(g.height() >= 18 && g.height() <= newGame.height() + 1);
    for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == daily || other->isWindow() || other->objectName() == QLatin1String("Image1"))
            continue;
        QVERIFY2(!g.intersects(other->geometry()),
                 qPrintable(QStringLiteral("Daily covers ") + other->objectName()));
    }
    QVERIFY(QFontMetrics(daily->font()).horizontalAdvance(daily->text()) <= g.width() - 6);

    // The day's status lines, first game and replay, on the line's one row.
    w.setToday([] { return QDate(2026, 12, 19); });
    for (const bool replay : {false, true}) {
        w.setDailyCounted([replay](const QDate &) { return replay; });
        click(button(&w, QStringLiteral("Daily")));
        const QLabel *line = label(&w, QStringLiteral("Status"));
        QVERIFY(line->text().contains(QStringLiteral("19.12.2026")));
        QVERIFY(QFontMetrics(line->font()).horizontalAdvance(line->text()) <= status.width());
    }
}

// The time to the next word, with its longest text (the autumn day of 25
// hours), beside the computer's caption: inside the window, on a line or
// two that fit, clear of every control while a timed game asks its question.
void TestMainLayout::nextWordCoversNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setToday([] { return QDate(2026, 12, 19); });
    click(button(&w, QStringLiteral("Daily")));
    w.questionOpen(true);
    w.countdownShown(QStringLiteral("30"));
    auto *next = w.findChild<NextWordLabel *>(QStringLiteral("NextWord"));
    QVERIFY(next && next->isVisible());
    const QTimeZone berlin("Europe/Berlin");
    const QDateTime longest = berlin.isValid() ? QDateTime(QDate(2026, 10, 25), QTime(0, 0), berlin)
                                               : QDateTime(QDate(2026, 12, 19), QTime(0, 0));
    next->setClock([longest] { return longest; });
    QVERIFY(next->text().contains(QStringLiteral(" ч ")));
    const QRect g = next->geometry();
    QVERIFY2(w.rect().contains(g), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                  .arg(g.x())
                                                  .arg(g.y())
                                                  .arg(g.width())
                                                  .arg(g.height())
                                                  .arg(w.width())
                                                  .arg(w.height())));
    // Every line whole, in a font still readable.
    const QFontMetrics metrics(next->font());
    const QStringList lines = next->text().split(u'\n');
    QVERIFY(lines.size() <= 2);
    QCOMPARE(lines.join(u' '), next->accessibleName());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= g.width(),
                 qPrintable(QStringLiteral("%1: %2 pixels in %3")
                                .arg(line)
                                .arg(metrics.horizontalAdvance(line))
                                .arg(g.width())));
    QVERIFY2(metrics.height() + (lines.size() - 1) * metrics.lineSpacing() <= g.height(),
             qPrintable(QStringLiteral("%1 pixels for %2 lines of %3")
                            .arg(g.height())
                            .arg(lines.size())
                            .arg(metrics.lineSpacing())));
    QVERIFY(next->font().pointSizeF() >= NextWordLabel::MinPoints);
    qInfo("NextWord: %d line(s) at %.1f pt in %d x %d", int(lines.size()),
          next->font().pointSizeF(), g.width(), g.height());
    for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == next || other->isWindow() || other->objectName() == QLatin1String("Image1"))
            continue;
        QVERIFY2(!g.intersects(other->geometry()),
                 qPrintable(QStringLiteral("NextWord covers ") + other->objectName()));
    }
}

// The archive on the screen: within its area, its dates and its button in
// view, a date's longest row whole.
void TestMainLayout::archiveWindowFits()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setToday([] { return QDate(2026, 12, 19); });
    click(button(&w, QStringLiteral("Archive")));
    ArchiveWindow *archive = w.archiveWindow();
    QVERIFY(archive);
    QVERIFY(QTest::qWaitForWindowExposed(archive));
    QVERIFY(w.screen()->availableGeometry().contains(archive->frameGeometry()));
    const auto *dates = find<QListWidget>(archive, QStringLiteral("ArchiveDates"));
    QCOMPARE(dates->count(), 352);
    QVERIFY(dates->isVisible() && dates->height() >= 3 * dates->sizeHintForRow(0));
    const QWidget *play = find<QWidget>(archive, QStringLiteral("ArchivePlay"));
    QVERIFY(play->isVisible());
    QVERIFY(archive->rect().contains(QRect(play->mapTo(archive, QPoint()), play->size())));
    DayResult lost{123, 456, true};
    const QString longest = ArchiveWindow::rowText(QDate(2026, 12, 16), &lost);
    QVERIFY2(QFontMetrics(dates->font()).horizontalAdvance(longest) <=
                 dates->viewport()->width() - 8,
             qPrintable(QStringLiteral("%1: %2 pixels in %3 (window %4)")
                            .arg(longest)
                            .arg(QFontMetrics(dates->font()).horizontalAdvance(longest))
                            .arg(dates->viewport()->width())
                            .arg(archive->width())));
    QTRY_VERIFY(!archive->isReading());
}

// The rank, once a game is over: inside the window, under the computer's
// score where the answers stood, clear of every other control, its longest
// text fitting; the hints' texts on the status line's one row.
void TestMainLayout::rankAndHintFit()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.countdownShown(QStringLiteral("30"));
    QString longest;
    for (const GameRank::Step &step : GameRank::ladder())
        if (GameRank::text(int(&step - GameRank::ladder().data())).size() > longest.size())
            longest = GameRank::text(int(&step - GameRank::ladder().data()));
    w.rankShown(longest);

    const QLabel *rank = label(&w, QStringLiteral("Rank"));
    QVERIFY(rank && rank->isVisible());
    const QRect g = rank->geometry();
    QVERIFY(w.rect().contains(g));
    const QRect status = label(&w, QStringLiteral("Status"))->geometry();
    QVERIFY(g.top() > label(&w, QStringLiteral("Score2"))->geometry().bottom());
    QVERIFY(g.bottom() < status.top());
    for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // "Продолжить игру" goes once a game starts, and the rank comes only
        // at a game's end: never shown together.
        if (other == rank || other->isWindow() || other->objectName() == QLatin1String("Image1") ||
            other->objectName() == QLatin1String("Yes") ||
            other->objectName() == QLatin1String("No") ||
            other->objectName() == QLatin1String("Resume"))
            continue;
        QVERIFY2(!g.intersects(other->geometry()),
                 qPrintable(QStringLiteral("Rank covers ") + other->objectName()));
    }
    const QFontMetrics metrics(rank->font());
    QVERIFY(metrics.horizontalAdvance(rank->text()) <= g.width());
    QVERIFY2(metrics.height() <= g.height(),
             qPrintable(QStringLiteral("%1 of %2").arg(metrics.height()).arg(g.height())));
    w.rankShown(QString());
    QVERIFY(!rank->isVisible());

    // A hint of the longest main word's length, with a letter or with most of
    // a long word, and the hint with nothing left.
    const QLabel *line = label(&w, QStringLiteral("Status"));
    for (const GameHint &hint :
         {GameHint{QString(15, u'ж'), 1}, GameHint{QString(8, u'ж'), 7}, GameHint{}}) {
        w.statusShown(StatusKind::Hint, hint.text());
        QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(line->text()) <= status.width(),
                 qPrintable(line->text()));
    }
}

// Every button of the main window's table, whatever its row: inside the
// window, as wide as the column, readable and never higher than the column's
// buttons, its caption fitting, clear of every control with everything a timed
// game shows, and reached by its key.
void TestMainLayout::everyTableButtonCoversNothing()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.questionOpen(true);
    w.countdownShown(QStringLiteral("30"));
    // "Продолжить игру" stands only while a kept game is offered.
    HistoryStore::KeptGame kept;
    kept.found = HistoryStore::KeptGame::Found::Kept;
    kept.game.mainWord = QStringLiteral("КРОНСЛОВ");
    kept.game.startedAt = QDateTime::currentDateTime();
    kept.keptAt = kept.game.startedAt;
    w.keptGameFound(kept);
    QVERIFY(w.game().hasKeptOffer());

    const QRect newGame = find<QWidget>(&w, QStringLiteral("NewGame"))->geometry();
    const QStringList names = MainWindow::extraButtonNames();
    const std::vector<ButtonStrip> strips = MainWindow::extraButtonStrips();
    QVERIFY(!names.isEmpty());
    for (qsizetype row = 0; row < names.size(); ++row) {
        const QString &name = names[row];
        // One beside the answers is never shown with them: it goes once a
        // game starts (tst_keptgame_window), and they are asked only in one.
        const bool besideAnswers = strips[std::size_t(row)] == ButtonStrip::BesideAnswers;
        const auto *b = qobject_cast<const QPushButton *>(find<QWidget>(&w, name));
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        const QRect g = b->geometry();
        QVERIFY2(w.rect().contains(g), qPrintable(name));
        // In the column as wide as it; beside "ВЫ:" or the answers no wider,
        // its caption fitting (below).
        if (g.left() == newGame.left())
            QCOMPARE(g.width(), newGame.width());
        else
            QVERIFY2(g.width() <= newGame.width() && (besideAnswers || g.bottom() < newGame.top()),
                     qPrintable(name));
        QVERIFY2(g.height() >= 18 && g.height() <= newGame.height() + 1,
                 qPrintable(QStringLiteral("%1: %2 pixels high").arg(name).arg(g.height())));
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text()) <= g.width() - 6,
                 qPrintable(name));
        for (QWidget *other : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other == b || other->isWindow() || other->objectName() == QLatin1String("Image1"))
                continue;
            // Nor with the rank, which comes only at a game's end.
            if (besideAnswers && (other->objectName() == QLatin1String("Yes") ||
                                  other->objectName() == QLatin1String("No") ||
                                  other->objectName() == QLatin1String("Rank")))
                continue;
            QVERIFY2(!g.intersects(other->geometry()),
                     qPrintable(name + QStringLiteral(" covers ") + other->objectName()));
        }
        // Its tooltip names its key.
        QVERIFY2(b->toolTip().startsWith(b->text() + QStringLiteral(" (F")), qPrintable(name));
    }
}

void TestMainLayout::aboutWindowLayout()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    click(button(&w, QStringLiteral("About")));
    AboutWindow *about = w.aboutWindow();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("Об игре Кронслов"));

    // In twips: the picture 0.6 W by H / 2, the captions below it, the window
    // as wide as the picture and centred.
    const float imageW = W / 2.0f * 1.2f;
    const float imageH = H / 2.0f;
    const float height = imageH + 375.0f + 1815.0f + 25.0f * py;
    const auto near = [](int pixels, float twips, float tpp) {
        return std::abs(float(pixels) - twips / tpp) <= 1.0f;
    };
    const QRect image = find<QWidget>(about, QStringLiteral("AboutImage"))->geometry();
    QVERIFY(near(image.width(), imageW, px));
    QVERIFY(near(image.height(), imageH, py));
    QVERIFY(near(label(about, QStringLiteral("Label1"))->y(), imageH, py));
    QVERIFY(near(label(about, QStringLiteral("Label2"))->y(), imageH + 375.0f, py));
    QVERIFY(near(label(about, QStringLiteral("Label3"))->y(), imageH + 375.0f, py));
    QVERIFY(near(label(about, QStringLiteral("Label3"))->x(), 2520.0f, px));

    const QRect outer = about->frameGeometry().translated(-area.topLeft());
    QVERIFY(near(outer.width(), imageW, px));
    QVERIFY(near(outer.height(), height, py));
    QVERIFY(near(outer.left(), (W - imageW) / 2.0f, px)); // 0.2 W
    QVERIFY(near(outer.top(), (H - height) / 2.0f, py));
    QCOMPARE(about->minimumSize(), about->maximumSize());

    // The remarks tell how to write ё and where the words come from.
    const QString remarks = label(about, QStringLiteral("Label2"))->text();
    QVERIFY(remarks.contains(QStringLiteral("ё")));
    QVERIFY(remarks.contains(QStringLiteral("hunspell-ru")));
}

void TestMainLayout::aboutWindowClosesOnAnyClick_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("picture") << "AboutImage";
    QTest::newRow("caption") << "Label1";
    QTest::newRow("remarks") << "Label2";
    QTest::newRow("contacts") << "Label3";
    QTest::newRow("background") << "";
}

void TestMainLayout::aboutWindowClosesOnAnyClick()
{
    QFETCH(QString, target);
    GameFolder folder;
    MainWindow w(folder.path());
    click(button(&w, QStringLiteral("About")));
    QPointer<AboutWindow> about = w.aboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    if (target.isEmpty()) {
        // Below the remarks' band: the window's own background.
        QTest::mouseClick(about, Qt::LeftButton, {},
                          QPoint(about->width() - 2, about->height() - 2));
    } else {
        click(find<QWidget>(about, target));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
    QVERIFY(!w.aboutWindow());
}

void TestMainLayout::dialogsCentred()
{
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    click(button(&w, QStringLiteral("NewGame")));
    click(button(&w, QStringLiteral("Record")));
    for (QWidget *dialog : {static_cast<QWidget *>(w.newGameDialog()),
                            static_cast<QWidget *>(w.honourBoardWindow())}) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QRect outer = dialog->frameGeometry();
        const QPoint offset = outer.center() - area.center();
        QVERIFY2(std::abs(offset.x()) <= 1, qPrintable(dialog->objectName()));
        // One taller than the screen (the board on 640 x 480) keeps its caption
        // on the screen.
        if (outer.height() <= area.height())
            QVERIFY2(std::abs(offset.y()) <= 1, qPrintable(dialog->objectName()));
        else
            QCOMPARE(outer.top(), area.top());
    }
    // The board's own area, 7890 x 7335 twips.
    const QSize board = w.honourBoardWindow()->size();
    QVERIFY(std::abs(float(board.width()) - 7890.0f / px) <= 1.0f);
    QVERIFY(std::abs(float(board.height()) - 7335.0f / py) <= 1.0f);
}

void TestMainLayout::newFormFixedSize()
{
    GameFolder folder;
    MainWindow w(folder.path());
    click(button(&w, QStringLiteral("NewGame")));
    NewGameDialog *dialog = w.newGameDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(std::abs(float(dialog->width()) - 4680.0f / px) <= 1.0f);
    QVERIFY(std::abs(float(dialog->height()) - 5025.0f / py) <= 1.0f);
    const QRect ok = find<QWidget>(dialog, QStringLiteral("OK"))->geometry();
    QVERIFY(std::abs(float(ok.x()) - 240.0f / px) <= 1.0f);
    QVERIFY(std::abs(float(ok.y()) - 4440.0f / py) <= 1.0f);
}

KRONSLOV_UI_TEST_MAIN(TestMainLayout, kScreen.width, kScreen.height, kScreen.dpi)
// A past game's review is titled with its main word and date: the window is
// as wide as that title with the frame's buttons, and stays on the screen.
// The caption's font is the platform's where it gives one (a desktop's
// theme, here set as Qt keeps it), a larger bold one otherwise.
void TestMainLayout::reviewTitleFits_data()
{
    QTest::addColumn<int>("captionPoints");
    QTest::newRow("no caption font given") << 0;
    QTest::newRow("the platform's caption font") << 16;
}

void TestMainLayout::reviewTitleFits()
{
    QFETCH(int, captionPoints);
    QFont given = QApplication::font();
    given.setPointSize(captionPoints > 0 ? captionPoints : 1);
    given.setBold(true);
    if (captionPoints > 0)
        QApplication::setFont(given, "QMdiSubWindowTitleBar");
    const auto restore =
        qScopeGuard([] { QApplication::setFont(QApplication::font(), "QMdiSubWindowTitleBar"); });
    QCOMPARE(TitleBar::fontKnown(), captionPoints > 0);
    QFont caption = QApplication::font();
    caption.setBold(true);
    caption.setPointSizeF(caption.pointSizeF() * 1.2);
    if (captionPoints > 0)
        caption = given;

    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    const QString title = QStringLiteral("Разбор игры: ПРЕДПРИНИМАТЕЛЬСТВО, 19.12.2026 15:43");
    ReviewWindow review([] { return GameReview(); }, title, &w, w.screen());
    review.show();
    QVERIFY(QTest::qWaitForWindowExposed(&review));
    const int needed = QFontMetrics(caption).horizontalAdvance(title) + TitleBar::ButtonsWidth;
    QVERIFY2(
        review.frameGeometry().width() >= std::min(needed, area.width() * 19 / 20),
        qPrintable(QStringLiteral("%1 px for %2").arg(review.frameGeometry().width()).arg(needed)));
    QVERIFY(area.contains(review.frameGeometry()));
}

// Every column of both of the statistics' tables is in view, with no
// horizontal scroll, on every screen the game fits, 640 x 480 too.
void TestMainLayout::statsColumnsFit()
{
    GameFolder folder;
    {
        // The widest row the history shows: the longest main word, a
        // replayed word of the day, three-figure scores, cut short.
        GameResult g = HistoryFixture::scored(1, Level::Medium, Strength::Strong, 123, 456,
                                              GameEnding::CutShortByClose);
        g.mainWord = QStringLiteral("НЕДОСТАТОЧНОСТЬ");
        g.dailyDate = QDate(2026, 3, 1);
        g.dailyReplay = true;
        QVERIFY(HistoryStore(folder.path()).record(g));
    }
    MainWindow w(folder.path());
    w.show();
    click(button(&w, QStringLiteral("Stats")));
    StatsWindow *stats = w.statsWindow();
    QVERIFY(stats);
    QVERIFY(QTest::qWaitForWindowExposed(stats));
    QVERIFY(area.contains(stats->frameGeometry()));
    auto *tallies = find<QTableWidget>(stats, QStringLiteral("Tallies"));
    // The statistics are read on a thread of their own.
    QTRY_VERIFY(tallies->rowCount() > 0);
    auto *pages = find<QTabWidget>(stats, QStringLiteral("StatsPages"));
    for (const QString &name : {QStringLiteral("Tallies"), QStringLiteral("History")}) {
        auto *table = find<QTableView>(stats, name);
        pages->setCurrentWidget(table->parentWidget());
        QCoreApplication::processEvents();
        int columns = 0;
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            columns += table->horizontalHeader()->sectionSize(c);
            // Each header's text is whole in its column, however it is wrapped.
            const QString header =
                table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int section = table->horizontalHeader()->sectionSize(c);
            const QRect text =
                QFontMetrics(table->horizontalHeader()->font())
                    .boundingRect(QRect(0, 0, section - 4, 1000), Qt::TextWordWrap, header);
            QVERIFY2(text.width() <= section - 4 &&
                         text.height() <= table->horizontalHeader()->height(),
                     qPrintable(QStringLiteral("%1: %2 x %3 px of header in %4 x %5")
                                    .arg(header)
                                    .arg(text.width())
                                    .arg(text.height())
                                    .arg(section)
                                    .arg(table->horizontalHeader()->height())));
        }
        // Each cell's text is whole in its cell, however it is wrapped.
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QModelIndex cell = table->model()->index(0, c);
            const QRect room = table->visualRect(cell).adjusted(4, 0, -4, 0);
            const QRect text =
                QFontMetrics(table->font())
                    .boundingRect(QRect(0, 0, room.width(), 1000),
                                  table->wordWrap() ? Qt::TextWordWrap : 0, cell.data().toString());
            QVERIFY2(text.width() <= room.width() && text.height() <= room.height(),
                     qPrintable(QStringLiteral("%1: %2 x %3 px of text in %4 x %5")
                                    .arg(cell.data().toString())
                                    .arg(text.width())
                                    .arg(text.height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
        QVERIFY2(columns <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1: %2 px of columns in %3")
                                .arg(name)
                                .arg(columns)
                                .arg(table->viewport()->width())));
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // Shrunk only where it must be: a full-HD screen has room for both
        // at the window's own font.
        if (area.width() >= 1900)
            QCOMPARE(table->font().pointSizeF(), stats->font().pointSizeF());
    }
}

#include "tst_mainlayout.moc"
