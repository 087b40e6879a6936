/*
 * Builds the main window and acts as the display that the game core draws on. Clicks, keys and
 * timer ticks go to m_game, which works the screen through the small setters further down: texts,
 * lists, timers, sounds and boxes. The constructor makes the controls first, then the game that
 * refers to them through this window, then loads the game's data and lays the board out for the
 * screen. The other windows are made when first asked for and brought to the front after that.
 */
#include "FormMain.h"

#include "AboutForm.h"
#include "EnterClicksButton.h"
#include "Game.h"
#include "NewForm.h"
#include "RecordForm.h"
#include "RecordsFile.h"
#include "ReviewForm.h"
#include "SoundCues.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <initializer_list>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor LightYellow(255, 255, 192);

// White leaves the switch and shares the last return with a value outside the enumeration.
QColor statusColour(StatusColour colour)
{
    switch (colour) {
    case StatusColour::LightGreen:
        return QColor(0, 255, 0);
    case StatusColour::LightRed:
        return QColor(255, 0, 0);
    case StatusColour::White:
        break;
    }
    return QColor(255, 255, 255);
}

// The palette is copied and one role changed, so the label's other colours stay as they were.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Base is the role that lists and text boxes paint behind their text, unlike Window, which the
// countdown label uses.
void setBaseColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// Labels draw their text from the top of their box, as they are laid out.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour,
                  const QFont &font, bool centred)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    setTextColour(label, colour);
    return label;
}

// Neither default nor auto-default, so that Enter is left to EnterClicksButton.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A frame of two pixels and a blank of one on either side of the caption.
void fitCaption(QPushButton *button)
{
    // The font is chosen from the button's present width, so the geometry has to be set first: a
    // button 100 pixels wide leaves 94 for the caption.
    button->setFont(
        WindowFonts::fitting(WindowFonts::windowDefault(), button->text(), button->width() - 6));
}

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(WindowFonts::msSansSerif(12));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    setBaseColour(list, LightYellow);
    return list;
}

} // namespace

// The current directory is read once here; changing it later does not move the game's folder.
FormMain::FormMain(QWidget *parent)
    : FormMain(QDir::currentPath(), parent)
{}

// The hints are listed one by one to leave out the maximize button. The controls have to exist
// before the game does, since the game may call this window's setters as soon as it has the
// reference.
FormMain::FormMain(const QString &folder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Кронслов"));
    setWindowIcon(QIcon(QStringLiteral(":/kronslov/kronslov.png")));
    setFont(WindowFonts::windowDefault());

    createControls();

    m_game = std::make_unique<Game>(*this, m_folder);
    // m_game is looked up when the callback runs, not now, and this window is handed on as the
    // display for whatever has to be asked or shown.
    m_game->setEnterRecord([this](int level, int margin, const QString &word) {
        RecordsFile::EnterRecord(m_game->folder(), *this, level, margin, word);
    });

    load();
}

FormMain::~FormMain()
{
    // The dialog works on this window's game; the other two are closed with
    // it, as the program ends with the main window.
    delete m_newForm;
    delete m_recordForm;
    delete m_aboutForm;
    delete m_reviewForm;
    // The game is a member and is destroyed before the timers, which are child objects; stopped
    // here, they have no tick left to send it.
    m_blitz->stop();
    m_timer->stop();
    m_sounds->ClosePlayers();
}

NewForm *FormMain::newForm() const
{
    return m_newForm;
}

RecordForm *FormMain::recordForm() const
{
    return m_recordForm;
}

AboutForm *FormMain::aboutForm() const
{
    return m_aboutForm;
}

ReviewForm *FormMain::reviewForm() const
{
    return m_reviewForm;
}

// Makes the controls without positions, which applyLayout sets later, and connects them. m_game
// does not exist yet at this point, so the handlers look it up when they run.
void FormMain::createControls()
{
    // Created first, so that it stays behind every other control.
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(QPixmap(QStringLiteral(":/kronslov/background.jpg")));
    m_image1->setScaledContents(true);

    m_mainWord = makeLabel(this, "MainWord", QStringLiteral("Нажмите кнопку \"Новая игра\"..."),
                           Yellow, WindowFonts::timesNewRoman(27.75, true), true);
    m_label1 = makeLabel(this, "Label1", QStringLiteral("ВЫ:"), Green, WindowFonts::msSansSerif(18),
                         false);
    m_label2 = makeLabel(this, "Label2", QStringLiteral("КОМПЬЮТЕР:"), Green,
                         WindowFonts::msSansSerif(18), false);
    m_list1 = makeList(this, "List1");
    m_list2 = makeList(this, "List2");
    m_newGame = makeButton(this, "NewGame", QStringLiteral("Новая игра"));

    m_bTime = makeLabel(this, "BTime", QString(), Red, WindowFonts::msSansSerif(24), true);
    // A label is transparent by default; without this the yellow set below would not be painted
    // and the background picture would show through.
    m_bTime->setAutoFillBackground(true);
    {
        QPalette palette = m_bTime->palette();
        palette.setColor(QPalette::Window, Yellow);
        m_bTime->setPalette(palette);
    }
    m_bTime->hide();

    m_say = makeButton(this, "Say", QStringLiteral("Сказать слово"));
    m_pass = makeButton(this, "Pass", QStringLiteral("Пропускаю ход"));
    m_finish = makeButton(this, "Finish", QStringLiteral("Закончить игру"));
    m_finish->setToolTip(QStringLiteral("Ctrl+E"));
    m_record = makeButton(this, "Record", QStringLiteral("Таблица рекордов"));
    m_about = makeButton(this, "About", QStringLiteral("О программе..."));
    m_snd = makeButton(this, "Snd", QStringLiteral("Звук!"));
    // Beyond the board's own controls, in the free part of the button column.
    m_review = makeButton(this, "Review", QStringLiteral("Разбор игры"));
    m_review->setToolTip(QStringLiteral("Разбор игры (F3)"));
    m_label3 = makeLabel(this, "Label3", QStringLiteral("Введите слово..."), Green,
                         WindowFonts::msSansSerif(13.5), false);
    m_score1 = makeLabel(this, "Score1", QStringLiteral("Очки: 0"), Red,
                         WindowFonts::msSansSerif(13.5), false);
    m_score2 = makeLabel(this, "Score2", QStringLiteral("Очки: 0"), Red,
                         WindowFonts::msSansSerif(13.5), false);

    m_myword = new QLineEdit(this);
    m_myword->setObjectName(QStringLiteral("myword"));
    m_myword->setFont(WindowFonts::msSansSerif(12));
    setBaseColour(m_myword, LightYellow);
    // Lets eventFilter see Enter and Ctrl+E before the box does.
    m_myword->installEventFilter(this);

    m_yes = makeButton(this, "Yes", QStringLiteral("ДА"));
    // Hidden until the game puts a question and calls setYesNoVisible.
    m_yes->hide();
    m_no = makeButton(this, "No", QStringLiteral("НЕТ"));
    m_no->hide();

    m_status = makeLabel(this, "Status", QStringLiteral("Нажмите кнопку \"Новая игра\""), Black,
                         WindowFonts::timesNewRoman(24), true);

    // Both timers are made idle; the game starts and stops them through setBlitzInterval and
    // setTimerInterval.
    m_blitz = new QTimer(this);
    m_blitz->setObjectName(QStringLiteral("Blitz"));
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_sounds = new SoundCues(this);

    // Comes after the last button, as it reaches just those that already exist.
    EnterClicksButton::installOn(this);

    // Each call puts its second control right after its first, so the chain has to be built from
    // the front. It differs from the order of creation, and a control added to the board needs a
    // link of its own.
    setTabOrder(m_list1, m_list2);
    setTabOrder(m_list2, m_say);
    setTabOrder(m_say, m_myword);
    setTabOrder(m_myword, m_newGame);
    setTabOrder(m_newGame, m_yes);
    setTabOrder(m_yes, m_no);
    setTabOrder(m_no, m_pass);
    setTabOrder(m_pass, m_finish);
    setTabOrder(m_finish, m_about);
    setTabOrder(m_about, m_record);
    setTabOrder(m_record, m_snd);
    setTabOrder(m_snd, m_review);
    m_list1->setFocus();

    connect(m_newGame, &QPushButton::clicked, this, &FormMain::NewGameClick);
    // Saying a word and answering yes or no bring the cursor back to the word box; passing leaves
    // the focus where it is.
    connect(m_say, &QPushButton::clicked, this, [this] { thenTypeAgain(&Game::SayClick); });
    connect(m_yes, &QPushButton::clicked, this, [this] { thenTypeAgain(&Game::YesClick); });
    connect(m_no, &QPushButton::clicked, this, [this] { thenTypeAgain(&Game::NoClick); });
    connect(m_pass, &QPushButton::clicked, this, [this] { m_game->PassClick(); });
    connect(m_finish, &QPushButton::clicked, this, &FormMain::FinishClick);
    // A shortcut of the window works whichever control has the focus; for the word box,
    // eventFilter has to clear the way.
    auto *finishKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(finishKey, &QShortcut::activated, this, &FormMain::FinishClick);
    connect(m_record, &QPushButton::clicked, this, &FormMain::RecordClick);
    connect(m_about, &QPushButton::clicked, this, &FormMain::AboutClick);
    connect(m_snd, &QPushButton::clicked, this, &FormMain::SndClick);
    connect(m_review, &QPushButton::clicked, this, &FormMain::openReview);
    auto *reviewKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(reviewKey, &QShortcut::activated, this, &FormMain::openReview);
    connect(m_blitz, &QTimer::timeout, this, [this] { m_game->BlitzTick(); });
    connect(m_timer, &QTimer::timeout, this, [this] { m_game->TimerTick(); });
}

// A failure is kept in m_loadResult and reported by showEvent, as there is no window on the screen
// yet. The layout and the sounds are set up either way.
void FormMain::load()
{
    // Sound on, the dictionary, no game running.
    m_loadResult = m_game->load();
    layOut();
    m_sounds->OpenPlayers(m_folder);
}

void FormMain::layOut()
{
    const QScreen *scr = screen();
    const TwipsPerPixel tpp = Twips::perPixel(scr);
    const QRect area = Twips::screenArea(scr);
    // The layout reckons in twips: at 15 to the pixel, an area 1920 pixels wide is 28800.
    const float W = static_cast<float>(area.width()) * tpp.x;
    const float H = static_cast<float>(area.height()) * tpp.y;

    // Begins again from the design sizes, so that a second call does not scale what was already
    // scaled.
    m_layout = MainFormLayout();
    // Goes before the placing steps, which then work on rectangles already fitted to the screen.
    m_layout.fitToScreen(W, H, tpp.x, tpp.y);
    m_layout.placeYesNo(tpp.x);
    m_layout.placeFinish(tpp.y);
    m_layout.placeReviewButtons(tpp.y);
    applyLayout(tpp);

    // Restored, the window keeps the size of the area it was laid out for.
    resize(area.size());
}

void FormMain::applyLayout(const TwipsPerPixel &tpp)
{
    const MainFormLayout &l = m_layout;
    const auto place = [&tpp](QWidget *w, const TwipRect &r) {
        w->setGeometry(Twips::toPixels(r, tpp));
    };
    place(m_image1, l.Image1);
    place(m_mainWord, l.MainWord);
    place(m_label1, l.Label1);
    place(m_label2, l.Label2);
    place(m_list1, l.List1);
    place(m_list2, l.List2);
    place(m_newGame, l.NewGame);
    place(m_bTime, l.BTime);
    place(m_say, l.Say);
    place(m_pass, l.Pass);
    place(m_finish, l.Finish);
    place(m_record, l.Record);
    place(m_about, l.About);
    place(m_snd, l.Snd);
    place(m_label3, l.Label3);
    place(m_score1, l.Score1);
    place(m_score2, l.Score2);
    place(m_myword, l.myword);
    place(m_yes, l.Yes);
    place(m_no, l.No);
    place(m_status, l.Status);
    place(m_review, l.Review);

    // Has to follow the placing above, because the caption's font depends on the button's final
    // width.
    for (QPushButton *b :
         {m_newGame, m_say, m_pass, m_finish, m_record, m_about, m_snd, m_yes, m_no, m_review})
        fitCaption(b);

    // The banner's own font is changed in size alone, which keeps its face and weight.
    QFont banner = m_mainWord->font();
    banner.setPointSizeF(l.MainWordPoints);
    m_mainWord->setFont(banner);
}

// A failed load is reported at the first showing; the flag keeps a later hide and show from
// repeating it.
void FormMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loadReported && !m_loadResult.ok) {
        m_loadReported = true;
        // After the window is on the screen, so that the box has it behind.
        QTimer::singleShot(0, this, [this] { messageBox(m_loadResult.error); });
    }
}

void FormMain::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A refused close leaves the window open, so the others must stay attached to it.
    if (!event->isAccepted())
        return;
    // The windows still open stay open on their own: no longer in front of
    // this one, they count again as windows that keep the program running.
    for (QWidget *other : {static_cast<QWidget *>(m_newForm), static_cast<QWidget *>(m_recordForm),
                           static_cast<QWidget *>(m_aboutForm)}) {
        // A window has no native handle until it is first created on the screen, and then there is
        // nothing to detach.
        if (other && other->windowHandle())
            other->windowHandle()->setTransientParent(nullptr);
    }
    // The windows beyond the board belong to this window's game and go with it.
    if (m_reviewForm)
        m_reviewForm->close();
}

bool FormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_myword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Both Enter keys reach the game as 13, the carriage return.
            m_game->mywordKeyDown(13);
            focusWordBox();
            return true;
        }
    }
    // The box would take Ctrl+E as "to the end of the line"; here it
    // finishes the game, as everywhere else in the window.
    if (watched == m_myword && event->type() == QEvent::ShortcutOverride) {
        // A text box claims a key by accepting this event. Kept from the box, the event stays
        // unaccepted and Qt goes on to the shortcut. The comparison is exact, so Ctrl+Shift+E is
        // not affected.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The game is told before the dialog comes up and clears the board after it.
void FormMain::NewGameClick()
{
    m_game->NewGameClickBeforeDialog();
    if (!m_newForm) {
        m_newForm = new NewForm(*m_game, screen(), this);
        // Connected once, together with the making of the dialog; done at every click, a dialog
        // used again would run this several times for one start.
        connect(m_newForm, &NewForm::started, this, [this] {
            activateWindow();
            focusWordBox();
        });
    }
    WindowPlacement::bringToFront(m_newForm);
    m_game->NewGameResetBoard();
}

void FormMain::RecordClick()
{
    showRecordForm();
}

void FormMain::AboutClick()
{
    if (!m_aboutForm)
        m_aboutForm = new AboutForm(screen(), this);
    WindowPlacement::bringToFront(m_aboutForm);
}

void FormMain::FinishClick()
{
    m_game->finish();
}

// Runs one of the game's handlers, then moves the focus, whatever the handler made of the click.
void FormMain::thenTypeAgain(void (Game::*handler)())
{
    (m_game.get()->*handler)();
    focusWordBox();
}

void FormMain::focusWordBox()
{
    m_myword->setFocus(Qt::OtherFocusReason);
    // What the game left in the box is selected, so the next letter typed replaces it.
    m_myword->selectAll();
}

void FormMain::SndClick()
{
    m_game->SndClick();
    // Read after the game has switched it: the caption names the present state, not what a click
    // would do.
    m_snd->setText(m_game->state().SoundOn ? QStringLiteral("Звук!") : QStringLiteral("НЕТ звука"));
}

// The game decides first whether there is anything to review; when it says no, no window is made
// or raised.
void FormMain::openReview()
{
    if (!m_game->openReview())
        return;
    if (!m_reviewForm)
        m_reviewForm = new ReviewForm(*m_game, this, screen());
    WindowPlacement::bringToFront(m_reviewForm);
}

// Does nothing while there is no review window; one opened later is built from the game as it then
// stands.
void FormMain::reviewChanged()
{
    if (m_reviewForm)
        m_reviewForm->refresh();
}

// A box belongs to the window the player is in, so that it opens in front of that one; with none
// active, to the board.
QWidget *FormMain::boxParent()
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : this;
}

// The one place where the core's name for a list becomes a widget; a value other than List1 gives
// the second.
QListWidget *FormMain::list(WordList which) const
{
    return which == WordList::List1 ? m_list1 : m_list2;
}

QString FormMain::mainWordText() const
{
    return m_mainWord->text();
}

void FormMain::setMainWordText(const QString &text)
{
    m_mainWord->setText(text);
}

void FormMain::setStatus(const QString &text, StatusColour colour)
{
    m_status->setText(text);
    setTextColour(m_status, statusColour(colour));
}

void FormMain::clearList(WordList which)
{
    list(which)->clear();
}

void FormMain::addToList(WordList which, const QString &text)
{
    list(which)->addItem(text);
}

// With three items this selects row 2. In an empty list the row is -1, which clears the selection,
// and item returns null, so nothing is scrolled.
void FormMain::selectLastInList(WordList which)
{
    QListWidget *l = list(which);
    const int last = l->count() - 1;
    l->setCurrentRow(last);
    if (QListWidgetItem *item = l->item(last))
        l->scrollToItem(item);
}

void FormMain::setScoreText(ScoreLabel label, const QString &text)
{
    (label == ScoreLabel::Score1 ? m_score1 : m_score2)->setText(text);
}

QString FormMain::mywordText() const
{
    return m_myword->text();
}

void FormMain::clearMyword()
{
    m_myword->clear();
}

// The two buttons answer one question and are shown and hidden together.
void FormMain::setYesNoVisible(bool visible)
{
    m_yes->setVisible(visible);
    m_no->setVisible(visible);
}

void FormMain::setBTimeVisible(bool visible)
{
    m_bTime->setVisible(visible);
}

void FormMain::setBTimeText(const QString &text)
{
    m_bTime->setText(text);
}

// Zero or less stops the timer. Starting one that already runs begins a full new interval, so the
// time already elapsed is dropped.
void FormMain::setBlitzInterval(int ms)
{
    if (ms > 0)
        m_blitz->start(ms);
    else
        m_blitz->stop();
}

// Keeps the same rule as the blitz interval but on a timer of its own, so either may run without
// the other.
void FormMain::setTimerInterval(int ms)
{
    if (ms > 0)
        m_timer->start(ms);
    else
        m_timer->stop();
}

// The signal follows when the player reports the cue as played, so a listener does not hear of one
// that was refused.
void FormMain::PlaySound(int cue)
{
    if (m_sounds->PlaySound(cue))
        Q_EMIT cuePlayed(cue);
}

// An empty title stands for the application's name. The box runs an event loop of its own, so a
// timer left running still ticks into the game while the box is open.
void FormMain::messageBox(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon,
                    title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, boxParent());
    box.exec();
}

bool FormMain::questionBox(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No,
                    boxParent());
    // Closing the box or pressing Escape counts as No.
    return box.exec() == QMessageBox::Yes;
}

// Cancelling returns an empty text, the same as confirming an empty line; the caller cannot tell
// the two apart.
QString FormMain::inputBox(const QString &prompt, const QString &title)
{
    QInputDialog dialog(boxParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

// Serves both the button and the game. The path is handed over when the window is made; later
// calls just raise it.
void FormMain::showRecordForm()
{
    if (!m_recordForm)
        m_recordForm =
            new RecordForm(m_game->filePath(QStringLiteral("records.dat")), screen(), this);
    WindowPlacement::bringToFront(m_recordForm);
}
