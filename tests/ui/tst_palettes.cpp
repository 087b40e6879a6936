#include "UiTest.h"

#include "AboutWindow.h"
#include "ArchiveWindow.h"
#include "Drive.h"
#include "Game.h"
#include "GameFolder.h"
#include "HonourBoardWindow.h"
#include "MainWindow.h"
#include "MyWordsWindow.h"
#include "NewGameDialog.h"
#include "ReviewWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>

#include <cmath>

using namespace Drive;

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop: light text on dark grey, as a dark theme hands it to Qt.
QPalette darkPalette()
{
    QPalette p;
    const QColor text(238, 238, 236);
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(45, 45, 45));
    p.setColor(QPalette::AlternateBase, QColor(60, 60, 60));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(60, 60, 60));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(21, 83, 158));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    return p;
}

// The mean colour of what is behind a widget that paints no background of
// its own: its parent drawn without it.
QColor behind(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    const QRect area = widget->geometry();
    widget->hide();
    const QImage image = parent->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    widget->show();
    double r = 0, g = 0, b = 0;
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            r += qRed(px);
            g += qGreen(px);
            b += qBlue(px);
        }
    if (pixels == 0)
        return parent->palette().color(QPalette::Window);
    return QColor(int(r / double(pixels)), int(g / double(pixels)), int(b / double(pixels)));
}

struct Pair {
    QString what;
    QColor text;
    QColor background;
};

// A pair the desktop chose both colours of is the desktop theme's own.
bool desktopsOwn(const QColor &text, QPalette::ColorRole textRole, const QColor &background,
                 QPalette::ColorRole backgroundRole)
{
    const QPalette desktop = QApplication::palette();
    return text == desktop.color(textRole) && background == desktop.color(backgroundRole);
}

// Every text a window shows, with the colour it is drawn in and the colour
// behind it.
QList<Pair> textPairs(QWidget *window)
{
    QList<Pair> pairs;
    const auto add = [&pairs](QWidget *w, const QString &part, const QColor &fg, const QColor &bg,
                              QPalette::ColorRole fgRole = QPalette::WindowText,
                              QPalette::ColorRole bgRole = QPalette::Window) {
        if (desktopsOwn(fg, fgRole, bg, bgRole))
            return;
        pairs.append(
            {w->window()->objectName() + QLatin1Char('/') + w->objectName() + part, fg, bg});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Inactive controls are exempt, as everywhere.
        if (!w->isVisible() || !w->isEnabled() || w->isWindow())
            continue;
        const QPalette &p = w->palette();
        if (qobject_cast<QHeaderView *>(w))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty())
                continue;
            const QColor bg =
                label->autoFillBackground() ? p.color(label->backgroundRole()) : behind(label);
            add(w, QString(), p.color(label->foregroundRole()), bg);
        } else if (qobject_cast<QPushButton *>(w)) {
            add(w, QString(), p.color(QPalette::ButtonText), p.color(QPalette::Button),
                QPalette::ButtonText, QPalette::Button);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            add(w, QString(), p.color(QPalette::WindowText), behind(w));
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w)) {
            add(w, QString(), p.color(QPalette::Text), p.color(QPalette::Base), QPalette::Text,
                QPalette::Base);
            add(w, QStringLiteral(" selected"), p.color(QPalette::HighlightedText),
                p.color(QPalette::Highlight), QPalette::HighlightedText, QPalette::Highlight);
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // Entries with a background of their own, at every depth.
            const QAbstractItemModel *model = view->model();
            QList<QModelIndex> parents{QModelIndex()};
            while (!parents.isEmpty()) {
                const QModelIndex parent = parents.takeLast();
                for (int row = 0; row < model->rowCount(parent); ++row)
                    for (int column = 0; column < model->columnCount(parent); ++column) {
                        const QModelIndex index = model->index(row, column, parent);
                        parents << index;
                        const QVariant bg = index.data(Qt::BackgroundRole);
                        if (!bg.isValid())
                            continue;
                        const QVariant fg = index.data(Qt::ForegroundRole);
                        add(w, QStringLiteral(" entry ") + index.data().toString(),
                            fg.isValid() ? fg.value<QBrush>().color() : p.color(QPalette::Text),
                            bg.value<QBrush>().color(), QPalette::Text, QPalette::Base);
                    }
            }
        }
    }
    return pairs;
}

// The board's own colours that stay as they are although they fall below
// 4.5 : 1: red on yellow for the seconds (3.7 : 1), red on the night sky for
// the scores (about 2.7 and 3.1 : 1), black on the sky for the status line's
// invitation (about 2.2 : 1). Each is held to its own text colour, so that
// none of them can hide a colour taken from the desktop.
QColor boardColourBelowTarget(const QString &what)
{
    if (what == QLatin1String("FormMain/BTime") || what == QLatin1String("FormMain/Score1") ||
        what == QLatin1String("FormMain/Score2"))
        return QColor(255, 0, 0);
    if (what == QLatin1String("FormMain/Status"))
        return QColor(0, 0, 0);
    return QColor();
}

// The marks of a window's check boxes and option buttons, drawn as their
// style draws them with their palette on what is behind them: the box or
// circle must stand out from the window (3 : 1, as for any control's edge),
// and so must the mark from the box it is drawn in.
QStringList unreadableIndicators(QWidget *window)
{
    QStringList faults;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const bool radio = qobject_cast<QRadioButton *>(b);
        if ((!radio && !qobject_cast<QCheckBox *>(b)) || !b->isVisible())
            continue;
        QStyleOptionButton option;
        option.initFrom(b);
        QStyle *style = b->style();
        const int w = style->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, b);
        const int h = style->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &option, b);
        option.rect = QRect(0, 0, w, h);
        const QColor background = behind(b);
        const auto draw = [&](QStyle::StateFlag state) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(background);
            QPainter painter(&image);
            option.state = (option.state & ~(QStyle::State_On | QStyle::State_Off)) | state;
            style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton
                                       : QStyle::PE_IndicatorCheckBox,
                                 &option, &painter, b);
            return image;
        };
        const QImage off = draw(QStyle::State_Off);
        const QImage on = draw(QStyle::State_On);
        double edge = 0;
        double mark = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                edge = std::max(edge, contrast(QColor(off.pixel(x, y)), background));
                if (on.pixel(x, y) != off.pixel(x, y))
                    mark =
                        std::max(mark, contrast(QColor(on.pixel(x, y)), QColor(off.pixel(x, y))));
            }
        if (edge < 3.0 || mark < 3.0)
            faults << QStringLiteral("%1/%2: edge %3 : 1, mark %4 : 1")
                          .arg(window->objectName(), b->objectName())
                          .arg(edge, 0, 'f', 2)
                          .arg(mark, 0, 'f', 2);
    }
    return faults;
}

} // namespace

// Every window under the desktop's palette, light and dark: each text is
// readable on what is behind it.
class TestPalettes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void textReadable_data();
    void textReadable();
    void marksReadable_data() { textReadable_data(); }
    void marksReadable();
};

void TestPalettes::cleanup()
{
    UiTest::closeAllWindows();
    QApplication::setPalette(QApplication::style()->standardPalette());
}

void TestPalettes::textReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestPalettes::textReadable()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkPalette());

    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<Pair> pairs = textPairs(&w); // the invitation in the status line

    // A game with a word on each side, the seconds running, the question open.
    startGame(w, 1, QStringLiteral("кронслов"), QStringLiteral("30"));
    say(w, QStringLiteral("слон"));
    say(w, QStringLiteral("волк"));
    QVERIFY(button(&w, QStringLiteral("Yes"))->isVisible());
    QVERIFY(label(&w, QStringLiteral("BTime"))->isVisible());
    pairs += textPairs(&w);

    click(button(&w, QStringLiteral("NewGame")));
    QVERIFY(w.newGameDialog());
    pairs += textPairs(w.newGameDialog());
    click(button(w.newGameDialog(), QStringLiteral("Cancel")));

    click(button(&w, QStringLiteral("Record")));
    QVERIFY(w.honourBoardWindow());
    pairs += textPairs(w.honourBoardWindow());
    click(button(&w, QStringLiteral("About")));
    QVERIFY(w.aboutWindow());
    pairs += textPairs(w.aboutWindow());
    click(button(&w, QStringLiteral("MyWords")));
    QVERIFY(w.myWordsWindow());
    pairs += textPairs(w.myWordsWindow());
    click(button(&w, QStringLiteral("Review")));
    QVERIFY(w.reviewWindow());
    pairs += textPairs(w.reviewWindow());
    click(button(&w, QStringLiteral("Archive")));
    QVERIFY(w.archiveWindow());
    QVERIFY(QTest::qWaitForWindowExposed(w.archiveWindow()));
    pairs += textPairs(w.archiveWindow());
    // The day's game, with the time to the next word beside the caption.
    click(button(&w, QStringLiteral("Daily")));
    QVERIFY(label(&w, QStringLiteral("NextWord"))->isVisible());
    pairs += textPairs(&w);

    // The board's own, and a window's texts against its plain background.
    QVERIFY(pairs.size() > 20);
    QStringList unreadable;
    for (const Pair &pair : std::as_const(pairs)) {
        const double ratio = contrast(pair.text, pair.background);
        const QColor kept = boardColourBelowTarget(pair.what);
        if (qEnvironmentVariableIsSet("KRONSLOV_SHOW_CONTRAST"))
            qInfo("%s: %s on %s, %.2f", qPrintable(pair.what), qPrintable(pair.text.name()),
                  qPrintable(pair.background.name()), ratio);
        if (ratio >= 4.5 || (kept.isValid() && pair.text == kept))
            continue;
        unreadable << QStringLiteral("%1: (%2) on (%3), %4 : 1")
                          .arg(pair.what, pair.text.name(), pair.background.name())
                          .arg(ratio, 0, 'f', 2);
    }
    unreadable.removeDuplicates();
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("; "))));
}

// The check boxes' and option buttons' marks, light and dark alike.
void TestPalettes::marksReadable()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkPalette());
    GameFolder folder;
    MainWindow w(folder.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    click(button(&w, QStringLiteral("NewGame")));
    click(button(&w, QStringLiteral("Record")));
    QVERIFY(w.newGameDialog() && w.honourBoardWindow());
    const QStringList faults =
        unreadableIndicators(w.newGameDialog()) + unreadableIndicators(w.honourBoardWindow());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    QCOMPARE(w.newGameDialog()->findChildren<QCheckBox *>().size(), 2);
}

KRONSLOV_UI_TEST_MAIN(TestPalettes, 800, 600, 96)

#include "tst_palettes.moc"
