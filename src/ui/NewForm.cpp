/*
 * Asks for the settings of a new game: level, the computer's strength, thinking time and, at the
 * easy level, the main word. Level and strength go to the game as soon as they are changed,
 * whereas the time and the word are handed over as typed by OKClick. The constructor ends by
 * calling the game's NewFormLoad, so merely creating the form already affects the running game. If
 * the game starts, the form closes and emits started; if not, it stays open with the word box
 * emptied.
 */
#include "NewForm.h"

#include "EnterClicksButton.h"
#include "Game.h"
#include "Twips.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"
#include "WrapCheckBox.h"
#include "WrapRadioButton.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <initializer_list>

namespace {

// The client area in twips, like the positions below: at 15 twips a pixel it is 312 by 335 pixels.
constexpr float ClientWidth = 4680;
constexpr float ClientHeight = 5025;

} // namespace

NewForm::NewForm(Game &game, const QScreen *screen, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_game(game)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(QStringLiteral("Выбор параметров новой игры"));
    setWindowIcon(QIcon(QStringLiteral(":/kronslov/kronslov.png")));
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window would not keep the program running on its own; this one
    // is a window of its own right, open after the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, true);
    setFont(WindowFonts::windowDefault());

    const TwipsPerPixel tpp = Twips::perPixel(screen);
    // Turns a place in twips into pixels of the given screen. The sizes it sets are needed further
    // down, where captions are fitted to their boxes.
    const auto place = [&tpp](QWidget *w, float l, float t, float wd, float h) {
        w->setGeometry(Twips::toPixels(TwipRect{l, t, wd, h}, tpp));
    };

    m_label1 = new QLabel(QStringLiteral("Сложность:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(WindowFonts::msSansSerif(12));
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_label1, 0, 0, 1455, 255);

    // The local pointer keeps the WrapRadioButton type, which fitCaption is called through further
    // down.
    auto *diff1 = new WrapRadioButton(
        QStringLiteral("ПРОСТО - Вы выбираете главное слово и ходите первым"), this);
    m_diff1 = diff1;
    m_diff1->setObjectName(QStringLiteral("Diff1"));
    place(m_diff1, 120, 360, 1215, 1935);
    auto *diff2 = new WrapRadioButton(
        QStringLiteral("СРЕДНЕ - Вы ходите первым, но главное слово за вас выбирает "
                       "компьютер случайно"),
        this);
    m_diff2 = diff2;
    m_diff2->setObjectName(QStringLiteral("Diff2"));
    place(m_diff2, 1560, 360, 1335, 1815);
    auto *diff3 = new WrapRadioButton(
        QStringLiteral("СЛОЖНО - Главное слово выбирает компьютер в соответствии со своими "
                       "пристрастиями и он первый ходит"),
        this);
    m_diff3 = diff3;
    m_diff3->setObjectName(QStringLiteral("Diff3"));
    place(m_diff3, 3120, 360, 1455, 1815);
    // Checked before the signals are connected, so DiffClick does not run for it; the word box is
    // visible from the start, as this level needs.
    m_diff1->setChecked(true);

    auto *comp1 = new WrapCheckBox(
        QStringLiteral("Компьютер играет слабо - имеет ограничение длины слов"), this);
    m_comp1 = comp1;
    m_comp1->setObjectName(QStringLiteral("comp1"));
    place(m_comp1, 120, 2400, 2295, 615);
    auto *comp0 = new WrapCheckBox(
        QStringLiteral("Компьютер играет сильно - не имеет ограничения длины слов"), this);
    m_comp0 = comp0;
    m_comp0->setObjectName(QStringLiteral("comp0"));
    place(m_comp0, 2400, 2400, 2295, 615);
    // Also set before connecting, so the game is not told from here; NewFormLoad does the matching
    // at the end.
    m_comp0->setChecked(true);

    m_label3 = new QLabel(QStringLiteral("Время, данное вам на размышление в секундах ( 0 - "
                                         "нет ограничения по времени):"),
                          this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setWordWrap(true);
    m_label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_label3, 120, 3120, 2295, 615);

    // The text goes to the game as it stands; the form itself does not check that it is a number.
    m_timetype = new QLineEdit(QStringLiteral("0"), this);
    m_timetype->setObjectName(QStringLiteral("timetype"));
    place(m_timetype, 2520, 3240, 2055, 375);

    m_label2 = new QLabel(QStringLiteral("Главное слово:"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_label2, 0, 3960, 1215, 375);

    m_inputWord = new QLineEdit(this);
    m_inputWord->setObjectName(QStringLiteral("InputWord"));
    m_inputWord->setFont(WindowFonts::msSansSerif(12));
    // Lets eventFilter see the Enter key before the box does.
    m_inputWord->installEventFilter(this);
    place(m_inputWord, 1320, 3840, 3255, 495);

    m_ok = new QPushButton(QStringLiteral("ОК"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setAutoDefault(false);
    place(m_ok, 240, 4440, 1215, 495);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    place(m_cancel, 3000, 4440, 1215, 495);

    // The stand-in font is wider than the original: long captions shrink
    // until they fit their boxes.
    const QFont base = WindowFonts::windowDefault();
    for (WrapRadioButton *b : {diff1, diff2, diff3})
        b->fitCaption(base);
    for (WrapCheckBox *b : {comp1, comp0})
        b->fitCaption(base);
    // The label's size was set by place above; fitting the font any earlier would measure a wrong
    // box.
    m_label3->setFont(WindowFonts::fittingWrapped(base, m_label3->text(), m_label3->size()));

    setFixedSize(Twips::toPixels(ClientWidth, tpp.x), Twips::toPixels(ClientHeight, tpp.y));

    EnterClicksButton::installOn(this);

    // The chain begins at the OK button, which has the focus, and visits the levels, the word, the
    // strength boxes and last the time.
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_diff1);
    setTabOrder(m_diff1, m_diff2);
    setTabOrder(m_diff2, m_diff3);
    setTabOrder(m_diff3, m_inputWord);
    setTabOrder(m_inputWord, m_comp1);
    setTabOrder(m_comp1, m_comp0);
    setTabOrder(m_comp0, m_timetype);
    m_ok->setFocus();

    connect(m_diff1, &QRadioButton::toggled, this, [this](bool on) { DiffClick(1, on); });
    connect(m_diff2, &QRadioButton::toggled, this, [this](bool on) { DiffClick(2, on); });
    connect(m_diff3, &QRadioButton::toggled, this, [this](bool on) { DiffClick(3, on); });
    // toggled: a change made by a handler runs the other box's handler too,
    // and setting a box to the state it has runs nothing.
    connect(m_comp0, &QCheckBox::toggled, this, &NewForm::comp0Click);
    connect(m_comp1, &QCheckBox::toggled, this, &NewForm::comp1Click);
    connect(m_ok, &QPushButton::clicked, this, &NewForm::OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    // The load step: the game in progress ends, the countdown stops, and the
    // strength and level match the controls above.
    m_game.NewFormLoad();
}

void NewForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred at the first showing only, so a form shown again is not moved from where the player
    // left it.
    if (!m_placed) {
        m_placed = true;
        WindowPlacement::centre(this, m_screen, ClientWidth, ClientHeight);
    }
}

bool NewForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the word box, on the main keys or the keypad, does what the OK button does.
    // Returning true ends the event there, so the box does not handle the key as well.
    if (watched == m_inputWord && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OKClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A change of level fires toggled twice, once for the button going off and once for the one coming
// on; only the latter counts, so the game hears of a change once.
void NewForm::DiffClick(int level, bool checked)
{
    if (!checked)
        return;
    m_game.DiffClick(level);
    // Hiding the box keeps its text for a return to the easy level.
    m_label2->setVisible(level == 1);
    m_inputWord->setVisible(level == 1);
}

// Together with comp1Click this keeps exactly one box ticked. Unticking comp0 ticks comp1, whose
// handler tells the game 1 and unticks comp0, which is already off, so the chain ends. Ticking
// comp0 tells the game 0 and unticks comp1; that handler then ticks comp0, already on, and nothing
// more runs.
void NewForm::comp0Click()
{
    if (m_comp0->isChecked()) {
        m_game.setWeakComputer(0);
        m_comp1->setChecked(false);
    } else {
        m_comp1->setChecked(true);
    }
}

void NewForm::comp1Click()
{
    // The mirror image of comp0Click: the game is told only by the box that comes on, so each
    // switch reaches it once.
    if (m_comp1->isChecked()) {
        m_game.setWeakComputer(1);
        m_comp0->setChecked(false);
    } else {
        m_comp0->setChecked(true);
    }
}

// The numbers are the levels that DiffClick passes to the game; 0 stands for no button checked.
int NewForm::selectedOption() const
{
    if (m_diff1->isChecked())
        return 1;
    if (m_diff2->isChecked())
        return 2;
    if (m_diff3->isChecked())
        return 3;
    return 0;
}

void NewForm::OKClick()
{
    // Everything is read from the controls before the call, since the form may be gone when it
    // returns. The word is passed at each level, even where its box is hidden.
    const StartRequest request{m_timetype->text(), selectedOption(), m_inputWord->text()};
    // The start may wait in a message box; the dialog is looked at again only
    // if it still exists afterwards.
    const QPointer<NewForm> self(this);
    const StartOutcome outcome = m_game.OKClick(request);
    // The form deletes itself on closing, so if it was closed during the call, touching any member
    // here would be an access to freed memory.
    if (!self)
        return;
    if (outcome == StartOutcome::Started) {
        // Deletion on close is put off until control is back in the event loop, so the signal can
        // still be emitted after it.
        close();
        Q_EMIT started();
    } else {
        // The word is to be typed anew, while the level, the strength and the time stay as chosen.
        m_inputWord->clear();
    }
}
