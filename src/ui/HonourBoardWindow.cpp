/*
 * Shows ten rows of margin, word and name for one of three levels, with option buttons to switch
 * between them. The constructor builds the controls from fixed coordinates in twips, loads the
 * board once and shows the first level; after that a toggled button picks the level and showRows
 * refills the same labels. The grid is not made of widgets: paintEvent draws it with the same
 * twips-per-pixel scale that placed the labels, so coordinates in the two places must be changed
 * together.
 */
#include "HonourBoardWindow.h"

#include "IndicatorColours.h"
#include "ProgramIcon.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The inner size in twips: at 15 twips to the pixel, 526 by 489. The option buttons, at 7080 and
// 255 high, end exactly on the lower edge.
constexpr float ClientWidth = 7890;
constexpr float ClientHeight = 7335;

// An option button's caption beside its indicator, shrunk where the stand-in
// font would overflow the button.
void fitRadioCaption(QRadioButton *button)
{
    // The room is what the style's circle, its gap to the caption and 2 spare pixels leave of the
    // button's width, so the button must have its final geometry before this is called.
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle *style = button->style();
    const int room = button->width() -
                     style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button) -
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button) - 2;
    button->setFont(WindowFonts::fitting(button->font(), button->text(), room));
}

} // namespace

HonourBoardWindow::HonourBoardWindow(const QString &recordsPath, const QScreen *screen,
                                     QWidget *owner)
    : QWidget(owner, WindowPlacement::SideWindowFlags | Qt::WindowMinimizeButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint)
    , m_screen(screen)
    , m_tpp(Twips::perPixel(screen))
{
    setObjectName(QStringLiteral("RecordForm"));
    setWindowTitle(QStringLiteral("Доска почета"));
    setWindowIcon(ProgramIcon::icon());
    // Closing destroys the window, so a board opened later is a new one and reads the records
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::closeOnEscape(this);
    setFont(WindowFonts::windowDefault());

    const auto place = [this](QWidget *w, float l, float t, float wd, float h) {
        w->setGeometry(Twips::toPixels(TwipRect{l, t, wd, h}, m_tpp));
    };
    const QFont heading = WindowFonts::msSansSerif(12, true);
    const auto headingLabel = [&](const char *name, const QString &text, float l, float t, float wd,
                                  float h) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setFont(heading);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        place(label, l, t, wd, h);
        // Fitted only after placing, since the label's size is the limit the text is measured
        // against.
        label->setFont(WindowFonts::fittingWrapped(heading, text, label->size()));
    };

    headingLabel("Label5", QStringLiteral("№"), 150, 360, 275, 375);
    headingLabel("Label4", QStringLiteral("Отрыв в очках:"), 600, 240, 1095, 615);
    headingLabel("Label1", QStringLiteral("Слово:"), 2760, 240, 975, 375);
    headingLabel("Label2", QStringLiteral("Имя:"), 6000, 240, 735, 375);
    for (int n = 1; n <= 10; ++n) {
        // The row numbers 1 to 10 are named Label6 to Label15, following the headings' names.
        const QByteArray name = "Label" + QByteArray::number(5 + n);
        // Two digits need more width: the 10 starts further left and ends at 455, still short of
        // the grid line at 480.
        const float left = n == 10 ? 140 : 240;
        const float width = n == 10 ? 315 : (n == 1 ? 200 : 195);
        headingLabel(name.constData(), QString::number(n), left, 1080 + 600 * (n - 1), width, 375);
    }

    for (int i = 0; i < 10; ++i) {
        const auto rowLabel = [&](const QString &column, float left, float width) {
            auto *label = new QLabel(this);
            label->setObjectName(QStringLiteral("%1(%2)").arg(column).arg(i));
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Row 0 spans 1080 to 1455, between the grid lines at 960 and 1560; each further row
            // lies 600 lower, as its line does.
            place(label, left, 1080 + 600 * i, width, 375);
            return label;
        };
        m_margins[i] = rowLabel(QStringLiteral("draw1"), 600, 1095);
        m_words[i] = rowLabel(QStringLiteral("draw2"), 1920, 2895);
        m_names[i] = rowLabel(QStringLiteral("draw3"), 5040, 2655);
    }

    const QString levels[3] = {QStringLiteral("Легкий уровень"), QStringLiteral("Средний уровень"),
                               QStringLiteral("Сложный уровень")};
    const float lefts[3] = {360, 3000, 5880};
    const float widths[3] = {1575, 1815, 1695};
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = new QRadioButton(levels[i], this);
        m_levels[i]->setObjectName(QStringLiteral("diff(%1)").arg(i));
        place(m_levels[i], lefts[i], 7080, widths[i], 255);
        fitRadioCaption(m_levels[i]);
        IndicatorColours::apply(m_levels[i]);
    }
    // Checked before the signals are connected, so this does not reach levelToggled while the
    // board is still unread; the first level is shown explicitly below.
    m_levels[0]->setChecked(true);

    setFixedSize(Twips::toPixels(ClientWidth, m_tpp.x), Twips::toPixels(ClientHeight, m_tpp.y));

    // Load: the table from the file, then the easy level.
    m_board.load(recordsPath);
    m_board.showLevel(1);
    showRows();

    for (int i = 0; i < 3; ++i)
        connect(m_levels[i], &QRadioButton::toggled, this,
                [this, i](bool checked) { levelToggled(i, checked); });
}

void HonourBoardWindow::levelToggled(int index, bool checked)
{
    // Choosing another level toggles two buttons, the old one off and the new one on; only the
    // latter fills the table.
    if (!checked)
        return;
    // Buttons count from 0, the board's levels from 1.
    m_board.showLevel(index + 1);
    showRows();
}

void HonourBoardWindow::showRows()
{
    // Ten rows are read without a check, so the board has to supply at least ten for every level.
    // Each label is set anew, which leaves nothing of the level shown before.
    const auto &rows = m_board.rows();
    for (int i = 0; i < 10; ++i) {
        m_margins[i]->setText(rows[i].margin);
        m_words[i]->setText(rows[i].word);
        m_names[i]->setText(rows[i].name);
    }
}

void HonourBoardWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the first showing only; a window hidden and shown again stays where the user has
    // moved it.
    if (!m_placed) {
        m_placed = true;
        WindowPlacement::centre(this, m_screen, ClientWidth, ClientHeight);
    }
}

void HonourBoardWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    const auto x = [this](float twips) { return Twips::toPixels(twips, m_tpp.x); };
    const auto y = [this](float twips) { return Twips::toPixels(twips, m_tpp.y); };

    // The frame's top and the line under the headings, then ten lines below the rows, from 1560 to
    // 6960, the last closing the frame.
    QList<float> rowsY{120, 960};
    for (int k = 0; k <= 9; ++k)
        rowsY << 1560.0f + 600.0f * static_cast<float>(k);
    for (float ty : rowsY)
        painter.drawLine(x(120), y(ty), x(7800), y(ty));
    // Between these lines lie the number, margin, word and name columns; the name labels, for one,
    // run from 5040 to 7695, inside 4920 and 7800.
    for (float tx : {120.0f, 480.0f, 1800.0f, 4920.0f, 7800.0f})
        painter.drawLine(x(tx), y(120), x(tx), y(6960));
}
