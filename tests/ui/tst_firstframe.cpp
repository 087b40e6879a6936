// Work held until a window's first frame: after its first paint and once; at
// the first turn of the event loop for a window not shown; for a window shown
// but never painted, after a while all the same.
#include "UiTest.h"

#include "FirstFrame.h"

#include <QWidget>

namespace {

class CountedPaints : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void afterTheFirstPaintOnce();
    void atTheFirstTurnWhenNotShown();
    void shownButNeverPainted();
};

void TestFirstFrame::afterTheFirstPaintOnce()
{
    CountedPaints window;
    int ran = 0;
    int paintsBefore = -1;
    auto *first = new FirstFrame(&window, [&] {
        ++ran;
        paintsBefore = window.paints;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(ran, 1);
    QVERIFY(first->isPast());
    QCOMPARE(paintsBefore, 1);
    // Later frames bring nothing more.
    window.update();
    QTRY_COMPARE(window.paints, 2);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 1);
}

void TestFirstFrame::atTheFirstTurnWhenNotShown()
{
    CountedPaints window;
    int ran = 0;
    FirstFrame first(&window, [&] { ++ran; });
    QVERIFY(!first.isPast());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 1);
    QCOMPARE(window.paints, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 1);
}

void TestFirstFrame::shownButNeverPainted()
{
    CountedPaints window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents();
    // Shown, and no frame comes after the hold is made.
    const int paints = window.paints;
    int ran = 0;
    FirstFrame first(&window, [&] { ++ran; });
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ran, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 10 * FirstFrame::FallbackMs);
    QCOMPARE(window.paints, paints);
}

KRONSLOV_UI_TEST_MAIN(TestFirstFrame, 800, 600, 96)
#include "tst_firstframe.moc"
