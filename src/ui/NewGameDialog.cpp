/*
 * Builds the modeless window in which a new game is set up, and turns its controls into one
 * request to Game. The constructor lays the controls out by fixed positions, sets the starting
 * choices and only then connects the handlers. OK, or Enter in the main word box, runs start(),
 * which hands settings() to the game and goes by the outcome: a question to the player, a close, a
 * disabled wait or another try. A waiting start is ended from outside through
 * finishWaitingStart(). Both ways to a started game set m_started before closing, since
 * closeEvent() reports a cancel without it.
 */
#include "NewGameDialog.h"

#include "Announcement.h"
#include "Boxes.h"
#include "EnterClicksButton.h"
#include "FocusRing.h"
#include "Game.h"
#include "IndicatorColours.h"
#include "ProgramIcon.h"
#include "Twips.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"
#include "WrapCheckBox.h"
#include "WrapRadioButton.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>

namespace {

// The size inside the frame, in twips. At 15 twips to a pixel (96 dpi) it is 312 by 335 pixels.
// Both the fixed size and the centring use it, and the coordinates below are laid out within it.
constexpr float ClientWidth = 4680;
constexpr float ClientHeight = 5025;

} // namespace

NewGameDialog::NewGameDialog(Game &game, const QScreen *screen, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_game(game)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(QStringLiteral("Выбор параметров новой игры"));
    setWindowIcon(ProgramIcon::icon());
    // Deletion is deferred to the event loop, so the object still exists just after close();
    // start() and finishWaitingStart() count on that when they emit started() after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window would not keep the program running on its own; this one
    // is a window of its own right, open after the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, true);
    // Set before the children are made; those given no font of their own inherit it.
    setFont(WindowFonts::windowDefault());

    const TwipsPerPixel tpp = Twips::perPixel(screen);
    // Left, top, width and height are in twips from the dialog's corner. There is no layout, so a
    // control moves only when its numbers change. The OK button at 240, 4440 lands at pixel 16,
    // 296 when a pixel is 15 twips.
    const auto place = [&tpp](QWidget *w, float l, float t, float wd, float h) {
        w->setGeometry(Twips::toPixels(TwipRect{l, t, wd, h}, tpp));
    };

    m_levelCaption = new QLabel(QStringLiteral("Сложность:"), this);
    m_levelCaption->setObjectName(QStringLiteral("Label1"));
    m_levelCaption->setFont(WindowFonts::msSansSerif(12));
    m_levelCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_levelCaption, 0, 0, 1455, 255);

    // The WrapRadioButton pointer is kept beside the member, because fitCaption() is called
    // further down and the member is a plain QRadioButton.
    auto *diff1 = new WrapRadioButton(
        QStringLiteral("ПРОСТО - Вы выбираете главное слово и ходите первым"), this);
    m_easy = diff1;
    m_easy->setObjectName(QStringLiteral("Diff1"));
    place(m_easy, 120, 360, 1215, 1935);
    auto *diff2 = new WrapRadioButton(
        QStringLiteral("СРЕДНЕ - Вы ходите первым, но главное слово за вас выбирает "
                       "компьютер случайно"),
        this);
    m_medium = diff2;
    m_medium->setObjectName(QStringLiteral("Diff2"));
    place(m_medium, 1560, 360, 1335, 1815);
    auto *diff3 = new WrapRadioButton(
        QStringLiteral("СЛОЖНО - Главное слово выбирает компьютер в соответствии со своими "
                       "пристрастиями и он первый ходит"),
        this);
    m_hard = diff3;
    m_hard->setObjectName(QStringLiteral("Diff3"));
    place(m_hard, 3120, 360, 1455, 1815);
    // The three options share a parent, so Qt keeps them exclusive. Easy matches the main word
    // controls, which start out visible.
    m_easy->setChecked(true);

    auto *comp1 = new WrapCheckBox(
        QStringLiteral("Компьютер играет слабо - имеет ограничение длины слов"), this);
    m_weak = comp1;
    m_weak->setObjectName(QStringLiteral("comp1"));
    place(m_weak, 120, 2400, 2295, 615);
    auto *comp0 = new WrapCheckBox(
        QStringLiteral("Компьютер играет сильно - не имеет ограничения длины слов"), this);
    m_strong = comp0;
    m_strong->setObjectName(QStringLiteral("comp0"));
    place(m_strong, 2400, 2400, 2295, 615);
    // Check boxes aren't exclusive by themselves. The pair has to start with exactly one ticked,
    // the state that the two handlers then keep.
    m_strong->setChecked(true);

    m_timeCaption = new QLabel(QStringLiteral("Время, данное вам на размышление в секундах ( 0 - "
                                              "нет ограничения по времени):"),
                               this);
    m_timeCaption->setObjectName(QStringLiteral("Label3"));
    m_timeCaption->setWordWrap(true);
    m_timeCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_timeCaption, 120, 3120, 2295, 615);

    // The box has no validator: settings() passes on whatever was typed, as text.
    m_timeText = new QLineEdit(QStringLiteral("0"), this);
    m_timeText->setObjectName(QStringLiteral("timetype"));
    place(m_timeText, 2520, 3240, 2055, 375);
    Announcement::describe(m_timeText, QStringLiteral("Секунд на ход"),
                           QStringLiteral("0 — без ограничения времени"));

    m_mainWordCaption = new QLabel(QStringLiteral("Главное слово:"), this);
    m_mainWordCaption->setObjectName(QStringLiteral("Label2"));
    m_mainWordCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_mainWordCaption, 0, 3960, 1215, 375);

    m_mainWordBox = new QLineEdit(this);
    m_mainWordBox->setObjectName(QStringLiteral("InputWord"));
    m_mainWordBox->setFont(WindowFonts::msSansSerif(12));
    // Key presses reach eventFilter() before the line edit sees them, which is how Enter can start
    // the game from here.
    m_mainWordBox->installEventFilter(this);
    place(m_mainWordBox, 1320, 3840, 3255, 495);
    Announcement::describe(m_mainWordBox, QStringLiteral("Главное слово"),
                           QStringLiteral("На простом уровне; Enter начинает игру"));

    m_ok = new QPushButton(QStringLiteral("ОК"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setAutoDefault(false);
    place(m_ok, 240, 4440, 1215, 495);
    m_cancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    place(m_cancel, 3000, 4440, 1215, 495);

    // The stand-in fonts are wider than the families they replace: long captions shrink
    // until they fit their boxes.
    const QFont base = WindowFonts::windowDefault();
    for (WrapRadioButton *b : {diff1, diff2, diff3}) {
        b->fitCaption(base);
        IndicatorColours::apply(b);
    }
    for (WrapCheckBox *b : {comp1, comp0}) {
        b->fitCaption(base);
        IndicatorColours::apply(b);
    }
    // The size read here is the one place() gave the label, so the fitting has to come after the
    // placing.
    m_timeCaption->setFont(
        WindowFonts::fittingWrapped(base, m_timeCaption->text(), m_timeCaption->size()));

    setFixedSize(Twips::toPixels(ClientWidth, tpp.x), Twips::toPixels(ClientHeight, tpp.y));

    EnterClicksButton::installOn(this);

    // Each call puts its second widget right after its first, so the chain is built front to back:
    // the buttons, the levels, the main word, the two strengths and the time. A control added to
    // the dialog needs its link here.
    setTabOrder(m_ok, m_cancel);
    setTabOrder(m_cancel, m_easy);
    setTabOrder(m_easy, m_medium);
    setTabOrder(m_medium, m_hard);
    setTabOrder(m_hard, m_mainWordBox);
    setTabOrder(m_mainWordBox, m_weak);
    setTabOrder(m_weak, m_strong);
    setTabOrder(m_strong, m_timeText);
    m_ok->setFocus();
    FocusRing::installOn(this);

    // Connected after the starting choices are made, so building the dialog runs none of these
    // handlers.
    connect(m_easy, &QRadioButton::toggled, this,
            [this](bool on) { levelToggled(Level::Easy, on); });
    connect(m_medium, &QRadioButton::toggled, this,
            [this](bool on) { levelToggled(Level::Medium, on); });
    connect(m_hard, &QRadioButton::toggled, this,
            [this](bool on) { levelToggled(Level::Hard, on); });
    // toggled: a change made by a handler runs the other box's handler too,
    // and setting a box to the state it has runs nothing.
    connect(m_strong, &QCheckBox::toggled, this, &NewGameDialog::strongToggled);
    connect(m_weak, &QCheckBox::toggled, this, &NewGameDialog::weakToggled);
    connect(m_ok, &QPushButton::clicked, this, &NewGameDialog::start);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

void NewGameDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing centres the window; one hidden and shown again stays where the player
    // moved it.
    if (!m_placed) {
        m_placed = true;
        WindowPlacement::centre(this, m_screen, ClientWidth, ClientHeight);
    }
    // Asked for again once the window is on the screen: a window manager may
    // turn away an activation asked for before it knew of the window.
    QTimer::singleShot(0, this, [this] {
        // The dialog may have been hidden before the timer fires. If it has been deleted, the
        // timer drops the call, as `this` is its context.
        if (isVisible())
            activateWindow();
    });
}

void NewGameDialog::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Looked at after the base handler: an ignored close leaves the window open, which is no
    // cancel.
    if (event->isAccepted() && !m_started)
        Q_EMIT cancelled();
}

bool NewGameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainWordBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            start();
            // The key ends here, so that the line edit doesn't act on it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewGameDialog::levelToggled(Level level, bool checked)
{
    // One change of level calls this twice. From easy to hard, the call for Easy comes with false
    // and is dropped; the call for Hard comes with true and hides the main word.
    if (!checked)
        return;
    // Hiding the box keeps its text for a return to the easy level.
    m_mainWordCaption->setVisible(level == Level::Easy);
    m_mainWordBox->setVisible(level == Level::Easy);
}

void NewGameDialog::strongToggled()
{
    // Unticking strong ticks weak. That runs weakToggled(), which sets strong to the unticked
    // state it already has, so no signal follows and the exchange ends.
    if (m_strong->isChecked()) {
        m_weak->setChecked(false);
    } else {
        m_weak->setChecked(true);
    }
}

void NewGameDialog::weakToggled()
{
    // The mirror of strongToggled(); with both in place the boxes can be left neither both ticked
    // nor both empty.
    if (m_weak->isChecked()) {
        m_strong->setChecked(false);
    } else {
        m_strong->setChecked(true);
    }
}

NewGameSettings NewGameDialog::settings() const
{
    NewGameSettings settings;
    // The options are exclusive and one of them is always checked.
    settings.level = m_hard->isChecked()     ? Level::Hard
                     : m_medium->isChecked() ? Level::Medium
                                             : Level::Easy;
    // One box is enough to read, since the other is always its opposite.
    settings.strength = m_weak->isChecked() ? Strength::Weak : Strength::Strong;
    settings.timeText = m_timeText->text();
    // The text of a hidden box goes along too, so mainWord can be filled at the medium and hard
    // levels.
    settings.mainWord = m_mainWordBox->text();
    return settings;
}

void NewGameDialog::start()
{
    const NewGameSettings request = settings();
    // The boxes after the start's call have event loops of their own; the
    // dialog is looked at again only if it still exists afterwards.
    const QPointer<NewGameDialog> self(this);
    // The outcome is kept in a local, so it can still be read whatever the signal's receivers do
    // to the dialog.
    StartOutcome outcome = m_game.start(request);
    Q_EMIT gameCalled();
    if (!self)
        return;
    if (outcome == StartOutcome::NeedsConfirmation) {
        const PlayerQuestion question = m_game.mainWordQuestion();
        // The question waits for its answer in an event loop, during which the dialog can be
        // closed and deleted; hence the second look at `self`.
        const bool yes = Boxes::question(this, question.text, question.title);
        if (!self)
            return;
        // A "no" is treated as a refusal without asking the game again, and so ends in the last
        // branch below.
        outcome = yes ? m_game.confirmMainWord() : StartOutcome::Refused;
        Q_EMIT gameCalled();
        if (!self)
            return;
    }
    if (outcome == StartOutcome::Started) {
        m_started = true;
        // Closed before the signal, so that receivers of started() find the dialog already off the
        // screen.
        close();
        Q_EMIT started();
    } else if (outcome == StartOutcome::Waiting) {
        // Nothing in the dialog may change while the start is being made.
        setEnabled(false);
    } else {
        // Only the word is dropped; level, strength and time stay as chosen for the next try.
        m_mainWordBox->clear();
        takeKeyboardBack();
    }
}

// Does nothing for a dialog that is hidden, or disabled by a waiting start, as neither can take
// keys.
void NewGameDialog::takeKeyboardBack()
{
    // A box closed gives the keyboard to the window below it, which may be
    // the main window; the player is still choosing the game here.
    if (isVisible() && isEnabled())
        WindowPlacement::bringToFront(this);
}

void NewGameDialog::finishWaitingStart(bool started)
{
    // Undoes the disabling done by start() for both results, before the dialog is closed or given
    // back.
    setEnabled(true);
    if (started) {
        m_started = true;
        close();
        // The parameter hides the signal of the same name, so `this->` is needed.
        Q_EMIT this->started();
    } else {
        m_mainWordBox->clear();
    }
}
