// The main window on high-DPI screens. The twips rules count in logical
// pixels, so a screen of 800 x 600 logical pixels gets the layout of an
// 800 x 600 screen whatever its scale, and the text, drawn at the device's
// resolution, stays inside the window and off the other controls.
//
// Run once per screen (see CMakeLists.txt), which KRONSLOV_TEST_SCREEN
// describes: the offscreen screen's width, height, logical DPI and device
// pixel ratio; QT_SCALE_FACTOR ("-" for none); and the logical width, height
// and device pixel ratio the program should then see.
#include "MainWindow.h"

#include "DataFile.h"
#include "MainWindowLayout.h"
#include "Twips.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

struct TestScreen {
    int configWidth = 800, configHeight = 600, configDpi = 96;
    QByteArray configDpr = "1";
    QByteArray scale; // empty for none
    int logicalWidth = 800, logicalHeight = 600;
    double expectedDpr = 1;
};

TestScreen testScreen()
{
    TestScreen screen;
    const QList<QByteArray> f = qgetenv("KRONSLOV_TEST_SCREEN").simplified().split(' ');
    if (f.size() == 8) {
        screen.configWidth = f[0].toInt();
        screen.configHeight = f[1].toInt();
        screen.configDpi = f[2].toInt();
        screen.configDpr = f[3];
        screen.scale = f[4] == "-" ? QByteArray() : f[4];
        screen.logicalWidth = f[5].toInt();
        screen.logicalHeight = f[6].toInt();
        screen.expectedDpr = f[7].toDouble();
    }
    return screen;
}

const TestScreen kScreen = testScreen();

// A folder with a small dictionary, enough for the main window's load.
class Folder
{
public:
    Folder()
    {
        QFile f(m_dir.filePath(QStringLiteral("words.dat")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write words.dat");
        f.write(DataFile::encode(QStringLiteral("слово\r\nслон\r\nнос\r\nкот\r\n")));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Where a control puts paint, in device pixels of the window. A label is
// transparent, so its ink is the box of the pixels its text covers, drawn at
// the screen's device pixel ratio; any other control paints its whole box.
QRect ink(QWidget *w, qreal dpr)
{
    const QRect box = w->geometry();
    // Controls that meet in logical pixels meet in device pixels too: at a
    // fractional ratio the shared edge goes to the nearest device pixel.
    const auto device = [dpr](int logical) { return int(std::lround(logical * dpr)); };
    const QRect deviceBox(
        QPoint(device(box.x()), device(box.y())),
        QPoint(device(box.x() + box.width()) - 1, device(box.y() + box.height()) - 1));
    auto *label = qobject_cast<QLabel *>(w);
    if (!label)
        return deviceBox;
    QImage image(QSize(int(std::ceil(box.width() * dpr)), int(std::ceil(box.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        label->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(deviceBox.topLeft());
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenIsScaled();
    void figuresOfAn800x600Screen_data();
    void figuresOfAn800x600Screen();
    void layoutIsInLogicalPixels();
    void everythingFitsAndNothingOverlaps();
};

void TestHighDpi::screenIsScaled()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->availableGeometry().size(),
             QSize(kScreen.logicalWidth, kScreen.logicalHeight));
    QCOMPARE(screen->devicePixelRatio(), qreal(kScreen.expectedDpr));
    // 15 twips to the logical pixel, as on any 96 DPI screen.
    const TwipsPerPixel tpp = Twips::perPixel(screen);
    QCOMPARE(tpp.x, 15.0f);
    QCOMPARE(tpp.y, 15.0f);
}

void TestHighDpi::figuresOfAn800x600Screen_data()
{
    if (kScreen.logicalWidth != 800 || kScreen.logicalHeight != 600)
        QSKIP("the figures are those of an 800 x 600 screen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("edge"); // l(eft), t(op), w(idth), h(eight)
    QTest::addColumn<int>("expected");
    for (const char *b : {"NewGame", "Say", "Pass", "Record", "About"})
        QTest::addRow("%s left", b) << QString::fromLatin1(b) << 'l' << 355;
    QTest::newRow("List1 width") << "List1" << 'w' << 335;
    QTest::newRow("List2 width") << "List2" << 'w' << 335;
    QTest::newRow("List1 height") << "List1" << 'h' << 363;
    QTest::newRow("List2 left") << "List2" << 'l' << 455;
    QTest::newRow("Score1 top") << "Score1" << 't' << 443;
    QTest::newRow("Score2 top") << "Score2" << 't' << 443;
    QTest::newRow("About top") << "About" << 't' << 410;
    QTest::newRow("Say top") << "Say" << 't' << 228;
    QTest::newRow("Pass top") << "Pass" << 't' << 281;
    QTest::newRow("Record top") << "Record" << 't' << 367;
    QTest::newRow("Snd top") << "Snd" << 't' << 443;
    QTest::newRow("BTime top") << "BTime" << 't' << 113;
    QTest::newRow("myword top") << "myword" << 't' << 488;
    QTest::newRow("Status top") << "Status" << 't' << 513;
    QTest::newRow("Status width") << "Status" << 'w' << 800;
    QTest::newRow("Image1 height") << "Image1" << 'h' << 600;
}

void TestHighDpi::figuresOfAn800x600Screen()
{
    QFETCH(QString, name);
    QFETCH(char, edge);
    QFETCH(int, expected);
    Folder folder;
    MainWindow w(folder.path());
    const QWidget *c = w.findChild<QWidget *>(name);
    QVERIFY(c);
    const QRect g = c->geometry();
    const int actual = edge == 'l'   ? g.left()
                       : edge == 't' ? g.top()
                       : edge == 'w' ? g.width()
                                     : g.height();
    QVERIFY2(
        std::abs(actual - expected) <= 1,
        qPrintable(
            QStringLiteral("%1: %2 logical pixels, not %3").arg(name).arg(actual).arg(expected)));
}

// Every control stands where the rules put it for the logical screen at 15
// twips per pixel, whatever the device pixel ratio.
void TestHighDpi::layoutIsInLogicalPixels()
{
    const MainWindowLayout expected =
        MainWindowLayout::forScreen(kScreen.logicalWidth * 15.0f, kScreen.logicalHeight * 15.0f,
                                    15.0f, 15.0f, MainWindow::extraButtonStrips());
    const std::pair<const char *, TwipRect> controls[] = {
        {"MainWord", expected.MainWord}, {"Label1", expected.Label1}, {"Label2", expected.Label2},
        {"List1", expected.List1},       {"List2", expected.List2},   {"NewGame", expected.NewGame},
        {"BTime", expected.BTime},       {"Say", expected.Say},       {"Pass", expected.Pass},
        {"Record", expected.Record},     {"About", expected.About},   {"Snd", expected.Snd},
        {"Label3", expected.Label3},     {"Score1", expected.Score1}, {"Score2", expected.Score2},
        {"myword", expected.myword},     {"Yes", expected.Yes},       {"No", expected.No},
        {"Status", expected.Status},     {"Image1", expected.Image1}, {"Finish", expected.Finish},
    };
    Folder folder;
    MainWindow w(folder.path());
    for (const auto &[name, twips] : controls) {
        const QWidget *c = w.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(c, name);
        QCOMPARE(c->geometry(), Twips::toPixels(twips, {15.0f, 15.0f}));
    }
    // The buttons beyond the board, each where its row of the table goes.
    const QStringList names = MainWindow::extraButtonNames();
    QCOMPARE(qsizetype(expected.extra.size()), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QWidget *c = w.findChild<QWidget *>(names.at(i));
        QVERIFY2(c, qPrintable(names.at(i)));
        QCOMPARE(c->geometry(),
                 Twips::toPixels(expected.extra.at(static_cast<std::size_t>(i)), {15.0f, 15.0f}));
    }
}

// Maximised, with the answer buttons and the seconds shown as in a timed
// game: the window is on the screen, every control's paint inside it, and no
// two controls paint over each other (the background picture aside).
void TestHighDpi::everythingFitsAndNothingOverlaps()
{
    Folder folder;
    MainWindow w(folder.path());
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.questionOpen(true);
    w.countdownShown(QStringLiteral("10"));
    w.scoreShown(Side::Player, QStringLiteral("Очки:  120"));
    w.scoreShown(Side::Computer, QStringLiteral("Очки:  135"));
    QCoreApplication::processEvents();

    const QScreen *screen = w.screen();
    QVERIFY(screen->availableGeometry().contains(w.frameGeometry()));
    const qreal dpr = w.devicePixelRatioF();
    QCOMPARE(dpr, qreal(kScreen.expectedDpr));
    const QRect window(QPoint(0, 0),
                       QSize(int(std::floor(w.width() * dpr)), int(std::floor(w.height() * dpr))));

    QList<std::pair<QString, QRect>> painted;
    for (QWidget *c : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisible() || c->objectName() == QLatin1String("Image1"))
            continue;
        const QRect r = ink(c, dpr);
        if (r.isEmpty())
            continue;
        QVERIFY2(window.contains(r),
                 qPrintable(QStringLiteral("%1 paints outside the window").arg(c->objectName())));
        painted << std::pair{c->objectName(), r};
    }
    QVERIFY(painted.size() >= 18);
    for (qsizetype i = 0; i < painted.size(); ++i)
        for (qsizetype j = i + 1; j < painted.size(); ++j)
            QVERIFY2(
                !painted[i].second.intersects(painted[j].second),
                qPrintable(painted[i].first + QStringLiteral(" overlaps ") + painted[j].first));
}

int main(int argc, char *argv[])
{
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the screen configuration");
    file.write(QStringLiteral("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,"
                              "\"width\":%1,\"height\":%2,\"logicalDpi\":%3,"
                              "\"logicalBaseDpi\":96,\"dpr\":%4}]}")
                   .arg(kScreen.configWidth)
                   .arg(kScreen.configHeight)
                   .arg(kScreen.configDpi)
                   .arg(QString::fromLatin1(kScreen.configDpr))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    for (const char *name : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_SCALE_FACTOR"})
        qunsetenv(name);
    if (!kScreen.scale.isEmpty())
        qputenv("QT_SCALE_FACTOR", kScreen.scale);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Кронслов"));
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
