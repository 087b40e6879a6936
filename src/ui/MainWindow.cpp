#include "MainWindow.h"

#include "AboutWindow.h"
#include "Announcement.h"
#include "Boxes.h"
#include "CountedDays.h"
#include "DataFiles.h"
#include "EnterClicksButton.h"
#include "FocusRing.h"
#include "Game.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "HonourBoardListener.h"
#include "HonourBoardWindow.h"
#include "MyWordsWindow.h"
#include "NewGameDialog.h"
#include "PictureJob.h"
#include "ProgramIcon.h"
#include "RecordsFile.h"
#include "ReviewWindow.h"
#include "SoundCues.h"
#include "StatsWindow.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"
#include "WordMeaning.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor LightYellow(255, 255, 192);
const QColor Navy(0, 0, 128);
const QColor White(255, 255, 255);

// F1 to F6 are taken (about, new game, review, own words, statistics, the
// day's word): the pass comes after them.
constexpr Qt::Key PassKey = Qt::Key_F7;

// Green for the player's move, red for a refusal and the game's end, white
// for the question, the computer's giving up and the wait for the hard
// level's main word; black, as at load, for the invitation to a new game.
QColor statusColour(StatusKind kind)
{
    switch (kind) {
    case StatusKind::YourMove:
        return QColor(0, 255, 0);
    case StatusKind::Refused:
    case StatusKind::GameOver:
        return QColor(255, 0, 0);
    case StatusKind::Question:
    case StatusKind::GaveUp:
    case StatusKind::Choosing:
    case StatusKind::Finishing:
        break;
    case StatusKind::Invitation:
        return QColor(0, 0, 0);
    }
    return QColor(255, 255, 255);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A background of the board's own comes with its text colour, so that a dark
// desktop's light text never lands on it; the selection too is the board's,
// white on navy, readable on the light yellow around it.
void setBaseColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, Black);
    palette.setColor(QPalette::Highlight, Navy);
    palette.setColor(QPalette::HighlightedText, White);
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
    button->setFont(
        WindowFonts::fitting(WindowFonts::windowDefault(), button->text(), button->width() - 6));
}

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(WindowFonts::msSansSerif(12));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line in the one font. Saying so spares the list a
    // walk over all its entries each time the newest is scrolled into view,
    // which a game played out to its end does a thousand times.
    list->setUniformItemSizes(true);
    setBaseColour(list, LightYellow);
    return list;
}

} // namespace

MainWindow::MainWindow(const QString &folder, QWidget *parent)
    : MainWindow(GameFolders{folder, {}, false}, parent)
{}

MainWindow::MainWindow(const GameFolders &folders, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m_folders(folders)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Кронслов"));
    setFont(WindowFonts::windowDefault());

    // The background is decoded, at the size it is shown at, while the
    // controls are built.
    planLayout();
    PictureJob background(QStringLiteral(":/kronslov/background.jpg"), "jpeg",
                          Twips::toPixels(m_layout.Image1, m_twipsPerPixel).size() *
                              devicePixelRatio());
    createControls();

    m_game = std::make_unique<Game>(*this, m_folders);
    m_mainWord->setText(m_game->state().mainWord);
    // The honour board hears of every game's end; what its record step
    // asks or tells waits until the game's call has returned.
    m_honourBoard = std::make_unique<HonourBoardListener>(
        m_folders, [this](const RecordStep::Outcome &outcome) {
            m_pendingBoxes.append(PendingBox{{}, outcome});
        });
    m_game->addGameEndListener(m_honourBoard.get());
    // Nothing is opened here: the file waits for the first game's end or
    // the statistics window. The games are written on the listener's thread;
    // its news comes back to this one.
    const HistoryStore::Tell tell = [this](HistoryStore::Notice notice, const QString &text) {
        QMetaObject::invokeMethod(
            this, [this, notice, text] { tellHistory(notice, text); }, Qt::QueuedConnection);
    };
    // A run that writes nothing shows what there is and keeps no game.
    m_history = std::make_unique<HistoryStore>(m_folders.play, tell,
                                               m_folders.readOnly ? HistoryStore::Check::ReadOnly
                                                                  : HistoryStore::Check::Trusted);
    m_historyListener = std::make_unique<HistoryListener>(m_folders.play, tell, [this] {
        QMetaObject::invokeMethod(this, &MainWindow::gameRecorded, Qt::QueuedConnection);
    });
    if (!m_folders.readOnly)
        m_game->addGameEndListener(m_historyListener.get());
    // This run's days are known as its games end; the history, read without
    // waiting for its writer, knows those of earlier runs.
    m_countedDays = std::make_unique<CountedDays>([this](const QDate &date) {
        return m_dailyCounted ? m_dailyCounted(date) : m_history->dailyCounted(date);
    });
    m_game->addGameEndListener(m_countedDays.get());

    load();
    m_background->setPixmap(QPixmap::fromImage(background.take()));
    // Last, since the icon too is read meanwhile.
    setWindowIcon(ProgramIcon::icon());
}

MainWindow::~MainWindow()
{
    // The dialog works on this window's game; the other two are closed with
    // it, as the program ends with the main window.
    delete m_newGameDialog;
    delete m_honourBoardWindow;
    delete m_aboutWindow;
    delete m_reviewWindow;
    delete m_myWordsWindow;
    delete m_statsWindow;
    m_countdownTimer->stop();
    m_openingTimer->stop();
    m_sounds->closePlayers();
    // Its threads end here, while this window can still take their news.
    m_game.reset();
}

NewGameDialog *MainWindow::newGameDialog() const
{
    return m_newGameDialog;
}

HonourBoardWindow *MainWindow::honourBoardWindow() const
{
    return m_honourBoardWindow;
}

AboutWindow *MainWindow::aboutWindow() const
{
    return m_aboutWindow;
}

ReviewWindow *MainWindow::reviewWindow() const
{
    return m_reviewWindow;
}

MyWordsWindow *MainWindow::myWordsWindow() const
{
    return m_myWordsWindow;
}

StatsWindow *MainWindow::statsWindow() const
{
    return m_statsWindow;
}

void MainWindow::createControls()
{
    // Created first, so that it stays behind every other control.
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setScaledContents(true);

    m_mainWord = makeLabel(this, "MainWord", QStringLiteral("Нажмите кнопку \"Новая игра\"..."),
                           Yellow, WindowFonts::timesNewRoman(27.75, true), true);
    m_playerCaption = makeLabel(this, "Label1", QStringLiteral("ВЫ:"), Green,
                                WindowFonts::msSansSerif(18), false);
    m_computerCaption = makeLabel(this, "Label2", QStringLiteral("КОМПЬЮТЕР:"), Green,
                                  WindowFonts::msSansSerif(18), false);
    m_playerWords = makeList(this, "List1");
    m_computerWords = makeList(this, "List2");
    // Beyond the board's own behaviour: a word of either list can be looked up
    // from its context menu; a click still only picks it out.
    for (QListWidget *l : {m_playerWords, m_computerWords}) {
        WordMeaning::addMenu(l, [this](const QModelIndex &index) {
            const QString word = index.data().toString();
            return m_game->holdsWord(word) ? word : QString();
        });
    }
    m_newGameButton = makeButton(this, "NewGame", QStringLiteral("Новая игра"));

    m_countdown = makeLabel(this, "BTime", QString(), Red, WindowFonts::msSansSerif(24), true);
    m_countdown->setAutoFillBackground(true);
    {
        QPalette palette = m_countdown->palette();
        palette.setColor(QPalette::Window, Yellow);
        m_countdown->setPalette(palette);
    }
    m_countdown->hide();

    m_sayButton = makeButton(this, "Say", QStringLiteral("Сказать слово"));
    m_passButton = makeButton(this, "Pass", QStringLiteral("Пропускаю ход"));
    m_passButton->setToolTip(QStringLiteral("Пропускаю ход (%1)")
                                 .arg(QKeySequence(PassKey).toString(QKeySequence::NativeText)));
    m_newGameButton->setToolTip(QStringLiteral("Новая игра (F2)"));
    m_finishButton = makeButton(this, "Finish", QStringLiteral("Закончить игру"));
    m_finishButton->setToolTip(QStringLiteral("Ctrl+E"));
    m_honourBoardButton = makeButton(this, "Record", QStringLiteral("Таблица рекордов"));
    m_aboutButton = makeButton(this, "About", QStringLiteral("О программе..."));
    m_aboutButton->setToolTip(QStringLiteral("О программе (F1)"));
    m_soundSwitch = makeButton(this, "Snd", QStringLiteral("Звук!"));
    // Beyond the board's own controls, in the free part of the button column.
    m_review = makeButton(this, "Review", QStringLiteral("Разбор игры"));
    m_review->setToolTip(QStringLiteral("Разбор игры (F3)"));
    m_myWords = makeButton(this, "MyWords", QStringLiteral("Мои слова"));
    m_myWords->setToolTip(QStringLiteral("Мои слова (F4)"));
    m_stats = makeButton(this, "Stats", QStringLiteral("Статистика"));
    m_stats->setToolTip(QStringLiteral("Статистика (F5)"));
    m_daily = makeButton(this, "Daily", QStringLiteral("Слово дня"));
    m_daily->setToolTip(QStringLiteral("Слово дня (F6)"));
    m_wordBoxCaption = makeLabel(this, "Label3", QStringLiteral("Введите слово..."), Green,
                                 WindowFonts::msSansSerif(13.5), false);
    m_playerScore = makeLabel(this, "Score1", QStringLiteral("Очки: 0"), Red,
                              WindowFonts::msSansSerif(13.5), false);
    m_computerScore = makeLabel(this, "Score2", QStringLiteral("Очки: 0"), Red,
                                WindowFonts::msSansSerif(13.5), false);

    m_wordBox = new QLineEdit(this);
    m_wordBox->setObjectName(QStringLiteral("myword"));
    m_wordBox->setFont(WindowFonts::msSansSerif(12));
    setBaseColour(m_wordBox, LightYellow);
    m_wordBox->installEventFilter(this);

    m_yesButton = makeButton(this, "Yes", QStringLiteral("ДА"));
    m_yesButton->hide();
    m_noButton = makeButton(this, "No", QStringLiteral("НЕТ"));
    m_noButton->hide();

    m_status = makeLabel(this, "Status", QStringLiteral("Нажмите кнопку \"Новая игра\""), Black,
                         WindowFonts::timesNewRoman(24), true);

    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setObjectName(QStringLiteral("Blitz"));
    m_openingTimer = new QTimer(this);
    m_openingTimer->setObjectName(QStringLiteral("Timer"));
    m_sounds = new SoundCues(this);

    EnterClicksButton::installOn(this);
    describeControls();

    // The tab order is set once the controls have their places.
    m_playerWords->setFocus();
    FocusRing::installOn(this);

    connect(m_newGameButton, &QPushButton::clicked, this, &MainWindow::newGame);
    connect(m_sayButton, &QPushButton::clicked, this, [this] { thenTypeAgain(&MainWindow::say); });
    connect(m_yesButton, &QPushButton::clicked, this,
            [this] { thenTypeAgain(&MainWindow::answerYes); });
    connect(m_noButton, &QPushButton::clicked, this,
            [this] { thenTypeAgain(&MainWindow::answerNo); });
    connect(m_passButton, &QPushButton::clicked, this,
            [this] { callGame([this] { m_game->pass(); }); });
    // Keys for the board's buttons, each as its Click.
    for (const auto &[key, target] :
         {std::pair{Qt::Key_F1, m_aboutButton}, std::pair{Qt::Key_F2, m_newGameButton},
          std::pair{PassKey, m_passButton}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, target, &QPushButton::click);
    }
    connect(m_finishButton, &QPushButton::clicked, this, &MainWindow::finishGame);
    auto *finishKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(finishKey, &QShortcut::activated, this, &MainWindow::finishGame);
    connect(m_honourBoardButton, &QPushButton::clicked, this, &MainWindow::showHonourBoard);
    connect(m_aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(m_soundSwitch, &QPushButton::clicked, this, &MainWindow::toggleSound);
    connect(m_review, &QPushButton::clicked, this, &MainWindow::openReview);
    auto *reviewKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(reviewKey, &QShortcut::activated, this, &MainWindow::openReview);
    connect(m_myWords, &QPushButton::clicked, this, &MainWindow::openMyWords);
    auto *myWordsKey = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(myWordsKey, &QShortcut::activated, this, &MainWindow::openMyWords);
    connect(m_stats, &QPushButton::clicked, this, &MainWindow::openStats);
    auto *statsKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(statsKey, &QShortcut::activated, this, &MainWindow::openStats);
    connect(m_daily, &QPushButton::clicked, this, &MainWindow::startDaily);
    auto *dailyKey = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(dailyKey, &QShortcut::activated, this, &MainWindow::startDaily);
    connect(m_countdownTimer, &QTimer::timeout, this,
            [this] { callGame([this] { m_game->countdownTick(); }); });
    connect(m_openingTimer, &QTimer::timeout, this,
            [this] { callGame([this] { m_game->openingMove(); }); });
}

void MainWindow::describeControls()
{
    using Announcement::describe;
    describe(m_background, QStringLiteral("Звёздное небо"), QStringLiteral("Фон окна"));
    describe(
        m_mainWord, m_mainWord->text(),
        QStringLiteral("Главное слово, из букв которого составляются слова; после игры её итог"));
    describe(m_playerWords, QStringLiteral("Ваши слова"),
             QStringLiteral("Слова, которые вы сказали в этой игре"));
    describe(m_computerWords, QStringLiteral("Слова компьютера"),
             QStringLiteral("Слова, которые компьютер сказал в этой игре"));
    describe(m_wordBox, QStringLiteral("Ваше слово"),
             QStringLiteral("Введите слово и нажмите Enter"));
    describe(m_countdown, QStringLiteral("Секунд на ход"),
             QStringLiteral("Сколько секунд осталось на ваш ход"));
    describe(m_playerScore, QStringLiteral("Вы. ") + m_playerScore->text());
    describe(m_computerScore, QStringLiteral("Компьютер. ") + m_computerScore->text());
    describe(m_status, m_status->text(), QStringLiteral("Строка состояния"));
    describe(m_sayButton, m_sayButton->text(), QStringLiteral("Сказать слово из поля ввода"));
    describe(m_yesButton, m_yesButton->text(), QStringLiteral("Записать слово в словарь"));
    describe(m_noButton, m_noButton->text(), QStringLiteral("Не записывать слово"));
    describe(m_soundSwitch, m_soundSwitch->text(), QStringLiteral("Включить или выключить звук"));
    describe(m_daily, m_daily->text(),
             QStringLiteral("Сразу начать игру на слове дня, одном в этот день для всех"));
}

void MainWindow::load()
{
    // Sound on, the dictionary, no game running. The dictionary is read on
    // a thread of its own while the window is laid out and shown.
    m_game->loadInBackground([this] {
        QMetaObject::invokeMethod(this, &MainWindow::backgroundProgressed, Qt::QueuedConnection);
    });
    layOut();
    orderTabs();
    m_sounds->openPlayers(m_folders.play);
}

void MainWindow::orderTabs()
{
    // The board's own order; the column's buttons below, each with the place it stands at.
    QList<QWidget *> chain{m_playerWords,   m_computerWords,     m_sayButton,  m_wordBox,
                           m_newGameButton, m_yesButton,         m_noButton,   m_passButton,
                           m_aboutButton,   m_honourBoardButton, m_soundSwitch};
    const QList<QWidget *> column{m_newGameButton,     m_sayButton,   m_passButton,
                                  m_honourBoardButton, m_aboutButton, m_soundSwitch};
    // Every button beyond the board's own comes right after the column's
    // button above it, below those added there that stand higher; one above
    // the whole column, right before the column's first button.
    QList<QWidget *> added;
    for (QPushButton *b : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (!chain.contains(b))
            added << b;
    std::stable_sort(added.begin(), added.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    for (QWidget *b : std::as_const(added)) {
        const QWidget *above = nullptr;
        for (const QWidget *c : column)
            if (c->y() <= b->y() && (!above || c->y() > above->y()))
                above = c;
        // One above the whole column comes right before its first button.
        qsizetype at = above ? chain.indexOf(above) + 1 : chain.indexOf(column.constFirst());
        while (at < chain.size() && added.contains(chain.at(at)))
            ++at;
        chain.insert(at, b);
    }
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
}

void MainWindow::planLayout()
{
    const QScreen *scr = screen();
    const TwipsPerPixel tpp = Twips::perPixel(scr);
    m_twipsPerPixel = tpp;
    m_screenArea = Twips::screenArea(scr);
    const float W = static_cast<float>(m_screenArea.width()) * tpp.x;
    const float H = static_cast<float>(m_screenArea.height()) * tpp.y;

    m_layout = MainWindowLayout::forScreen(W, H, tpp.x, tpp.y);
}

void MainWindow::layOut()
{
    const TwipsPerPixel &tpp = m_twipsPerPixel;
    const MainWindowLayout &l = m_layout;
    const auto place = [&tpp](QWidget *w, const TwipRect &r) {
        w->setGeometry(Twips::toPixels(r, tpp));
    };
    place(m_background, l.Image1);
    place(m_mainWord, l.MainWord);
    place(m_playerCaption, l.Label1);
    place(m_computerCaption, l.Label2);
    place(m_playerWords, l.List1);
    place(m_computerWords, l.List2);
    place(m_newGameButton, l.NewGame);
    place(m_countdown, l.BTime);
    place(m_sayButton, l.Say);
    place(m_passButton, l.Pass);
    place(m_finishButton, l.Finish);
    place(m_honourBoardButton, l.Record);
    place(m_aboutButton, l.About);
    place(m_soundSwitch, l.Snd);
    place(m_wordBoxCaption, l.Label3);
    place(m_playerScore, l.Score1);
    place(m_computerScore, l.Score2);
    place(m_wordBox, l.myword);
    place(m_yesButton, l.Yes);
    place(m_noButton, l.No);
    place(m_status, l.Status);
    place(m_review, l.Review);
    place(m_myWords, l.MyWords);
    place(m_stats, l.Stats);
    place(m_daily, l.Daily);

    for (QPushButton *b : {m_newGameButton, m_sayButton, m_passButton, m_finishButton,
                           m_honourBoardButton, m_aboutButton, m_soundSwitch, m_yesButton,
                           m_noButton, m_review, m_myWords, m_stats, m_daily})
        fitCaption(b);

    QFont banner = m_mainWord->font();
    banner.setPointSizeF(l.MainWordPoints);
    m_mainWord->setFont(banner);

    // Restored, the window keeps the size of the area it was laid out for.
    resize(m_screenArea.size());
}

const Dictionary::LoadResult &MainWindow::loadResult()
{
    return m_game->loadResult();
}

void MainWindow::backgroundProgressed()
{
    Game::BackgroundProgress progress;
    callGame([this, &progress] { progress = m_game->finishBackgroundWork(); });
    if (progress.loaded)
        reportLoadProblem();
    if ((progress.startFinished || progress.startRefused) && m_newGameDialog)
        m_newGameDialog->finishWaitingStart(progress.startFinished);
    if (progress.removal) {
        if (m_myWordsWindow)
            m_myWordsWindow->removalFinished(*progress.removal);
        else if (!progress.removal->result.ok)
            MyWordsWindow::tellRemovalFailed(this, progress.removal->result.error);
    }
}

void MainWindow::reportLoadProblem()
{
    if (m_loadReported || !m_game->isLoaded() || !isVisible())
        return;
    // A dictionary that loaded but is empty or damaged is told of too.
    const Dictionary::LoadResult &loaded = m_game->loadResult();
    const QString problem = loaded.ok ? loaded.warning : loaded.error;
    if (problem.isEmpty())
        return;
    m_loadReported = true;
    // After the window is on the screen, so that the box has it behind.
    QTimer::singleShot(0, this, [this, problem] { Boxes::message(this, problem); });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reportLoadProblem();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    callGame([this] { m_game->cutShort(GameEnding::CutShortByClose); });
    // The windows still open stay open on their own: no longer in front of
    // this one, they count again as windows that keep the program running.
    for (QWidget *other :
         {static_cast<QWidget *>(m_newGameDialog), static_cast<QWidget *>(m_honourBoardWindow),
          static_cast<QWidget *>(m_aboutWindow)}) {
        if (other && other->windowHandle())
            other->windowHandle()->setTransientParent(nullptr);
    }
    // The windows beyond the board belong to this window's game and go with it.
    if (m_reviewWindow)
        m_reviewWindow->close();
    if (m_myWordsWindow)
        m_myWordsWindow->close();
    if (m_statsWindow)
        m_statsWindow->close();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_wordBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            say();
            focusWordBox();
            return true;
        }
    }
    // The box would take Ctrl+E as "to the end of the line"; here it
    // finishes the game, as everywhere else in the window.
    if (watched == m_wordBox && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_E))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::newGame()
{
    // A game still being played out ends first, its record step with it.
    if (m_game->isFinishing())
        callGame([this] { m_game->settleFinish(); });
    // Opening the dialog ends the game running; a dialog still open keeps
    // the settings its controls show.
    callGame([this] { m_game->askForNewGame(!m_newGameDialog); });
    if (m_newGameDialog)
        m_newGameDialog->setEnabled(true); // a waiting hard start has been given up
    if (!m_newGameDialog) {
        m_newGameDialog = new NewGameDialog(*m_game, screen(), this);
        connect(m_newGameDialog, &NewGameDialog::gameCalled, this, &MainWindow::afterGameCall);
        connect(m_newGameDialog, &NewGameDialog::started, this, [this] {
            activateWindow();
            focusWordBox();
        });
        connect(m_newGameDialog, &NewGameDialog::cancelled, this,
                [this] { callGame([this] { m_game->newGameCancelled(); }); });
    }
    WindowPlacement::bringToFront(m_newGameDialog);
}

void MainWindow::startDaily()
{
    StartOutcome outcome = StartOutcome::Refused;
    const QDate today = m_today ? m_today() : QDate::currentDate();
    callGame([this, &outcome, &today] { outcome = m_game->startDaily(today, *m_countedDays); });
    if (outcome != StartOutcome::Started)
        return;
    // A running game has ended as for "Новая игра"; the dialog's settings,
    // if it is open, are not the day's.
    if (m_newGameDialog)
        m_newGameDialog->close();
    activateWindow();
    focusWordBox();
}

void MainWindow::showAbout()
{
    if (!m_aboutWindow)
        m_aboutWindow = new AboutWindow(screen(), this);
    WindowPlacement::bringToFront(m_aboutWindow);
}

void MainWindow::finishGame()
{
    callGame([this] { m_game->finish(); });
}

void MainWindow::thenTypeAgain(void (MainWindow::*handler)())
{
    (this->*handler)();
    focusWordBox();
}

void MainWindow::say()
{
    callGame([this] { m_game->say(m_wordBox->text()); });
}

void MainWindow::answerYes()
{
    callGame([this] { m_game->answerYes(m_wordBox->text()); });
}

void MainWindow::answerNo()
{
    // A No during the walk of "Закончить игру" ends the game first (Game::answerNo).
    callGame([this] { m_game->answerNo(); });
}

void MainWindow::focusWordBox()
{
    m_wordBox->setFocus(Qt::OtherFocusReason);
    m_wordBox->selectAll();
}

void MainWindow::toggleSound()
{
    callGame([this] { m_game->toggleSound(); });
    m_soundSwitch->setText(m_game->state().soundOn ? QStringLiteral("Звук!")
                                                   : QStringLiteral("НЕТ звука"));
    m_soundSwitch->setAccessibleName(m_soundSwitch->text());
}

void MainWindow::openReview()
{
    bool open = false;
    callGame([this, &open] { open = m_game->openReview(); });
    if (!open)
        return;
    if (!m_reviewWindow)
        m_reviewWindow = new ReviewWindow(*m_game, this, screen());
    WindowPlacement::bringToFront(m_reviewWindow);
}

void MainWindow::openMyWords()
{
    if (!m_myWordsWindow)
        m_myWordsWindow = new MyWordsWindow(*m_game, this, screen());
    WindowPlacement::bringToFront(m_myWordsWindow);
}

void MainWindow::openStats()
{
    if (!m_statsWindow) {
        m_statsWindow = new StatsWindow(*m_history, *m_game, this, screen());
        if (!m_folders.readOnly)
            m_statsWindow->setClear([this](std::function<void(bool)> done) {
                m_historyListener->clear([this, done = std::move(done)](bool cleared) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, done, cleared] {
                            m_history->close();
                            done(cleared);
                        },
                        Qt::QueuedConnection);
                });
            });
    }
    WindowPlacement::bringToFront(m_statsWindow);
}

void MainWindow::gameRecorded()
{
    // The writer may have moved the file aside: the reads open it afresh.
    m_history->close();
    if (m_statsWindow)
        m_statsWindow->refresh();
}

bool MainWindow::dailyCounted(const QDate &date) const
{
    // This run's games as they end, and the history, read as the file is and
    // waiting for no writer, for earlier runs (CountedDays).
    return m_countedDays->counted(date);
}

void MainWindow::tellHistory(HistoryStore::Notice notice, const QString &text)
{
    // The window's reads and the writer may both find the same fault.
    if (m_historyTold.contains(notice))
        return;
    m_historyTold.insert(notice);
    // Told from the writer's news, between the game's calls.
    message(text);
    afterGameCall();
}

void MainWindow::reviewChanged()
{
    m_sideWindowsStale = true;
}

void MainWindow::afterGameCall()
{
    if (m_sideWindowsStale) {
        m_sideWindowsStale = false;
        if (m_reviewWindow)
            m_reviewWindow->refresh();
        // A word added with Yes or a main word added at a start shows at once.
        if (m_myWordsWindow)
            m_myWordsWindow->refreshIfChanged();
    }
    showPendingBoxes();
}

QListWidget *MainWindow::list(Side side) const
{
    return side == Side::Player ? m_playerWords : m_computerWords;
}

void MainWindow::mainWordShown(const QString &text)
{
    m_mainWord->setText(text);
    Announcement::announce(m_mainWord, text);
}

void MainWindow::statusShown(StatusKind kind, const QString &text)
{
    m_status->setText(text);
    setTextColour(m_status, statusColour(kind));
    // The computer's word is told with the status that follows it, since
    // the list it goes into does not have the reader's attention.
    QString told = text;
    if (!m_computerWordUntold.isEmpty())
        told = QStringLiteral("Компьютер: %1. %2").arg(m_computerWordUntold, text);
    m_computerWordUntold.clear();
    Announcement::announce(m_status, told);
}

void MainWindow::listsCleared()
{
    m_playerWords->clear();
    m_computerWords->clear();
}

void MainWindow::wordAdded(Side side, const QString &word)
{
    QListWidget *l = list(side);
    if (side == Side::Computer)
        m_computerWordUntold = word;
    l->addItem(word);
    const int last = l->count() - 1;
    l->setCurrentRow(last);
    if (QListWidgetItem *item = l->item(last))
        l->scrollToItem(item);
}

void MainWindow::wordsAdded(Side side, const QStringList &words)
{
    if (words.isEmpty())
        return;
    // In one step: a game played out may add tens of thousands.
    QListWidget *l = list(side);
    if (side == Side::Computer)
        m_computerWordUntold = words.last();
    l->addItems(words);
    l->setCurrentRow(l->count() - 1);
    l->scrollToBottom();
}

void MainWindow::scoreShown(Side side, const QString &text)
{
    QLabel *score = side == Side::Player ? m_playerScore : m_computerScore;
    score->setText(text);
    // "Очки:  4" is written with the sign's place; the reader needs none.
    Announcement::announce(
        score, (side == Side::Player ? QStringLiteral("Вы. ") : QStringLiteral("Компьютер. ")) +
                   text.simplified());
}

void MainWindow::wordBoxCleared()
{
    m_wordBox->clear();
}

void MainWindow::questionOpen(bool open)
{
    m_yesButton->setVisible(open);
    m_noButton->setVisible(open);
}

void MainWindow::countdownShown(const QString &seconds)
{
    m_countdown->setVisible(true);
    m_countdown->setText(seconds);
    m_countdown->setAccessibleName(QStringLiteral("Секунд на ход: ") + seconds);
}

void MainWindow::countdownHidden()
{
    m_countdown->setVisible(false);
}

void MainWindow::tickingChanged(bool running)
{
    if (running)
        m_countdownTimer->start(Game::TickPeriod);
    else
        m_countdownTimer->stop();
}

void MainWindow::openingMoveScheduled(bool scheduled)
{
    if (scheduled)
        m_openingTimer->start(Game::OpeningMoveDelay);
    else
        m_openingTimer->stop();
}

void MainWindow::playCue(Cue cue)
{
    const int number = static_cast<int>(cue);
    if (m_sounds->playCue(number))
        Q_EMIT cuePlayed(number);
}

void MainWindow::message(const QString &text)
{
    m_pendingBoxes.append(PendingBox{text, std::nullopt});
}

void MainWindow::showPendingBoxes()
{
    // A box's own event loop may come back here; the first caller shows them all.
    if (m_showingBoxes)
        return;
    m_showingBoxes = true;
    while (!m_pendingBoxes.isEmpty()) {
        const PendingBox box = m_pendingBoxes.takeFirst();
        // The step holds no lock while the name box is open; it takes it
        // again, and reads the board afresh, with the name.
        if (box.recordStep)
            RecordsFile::finishStep(*this, *box.recordStep, [this](const QString &name) {
                return m_honourBoard->enterRecordName(name);
            });
        else
            Boxes::message(this, box.message);
    }
    m_showingBoxes = false;
}

QString MainWindow::askName(const QString &prompt, const QString &title)
{
    return Boxes::askText(this, prompt, title);
}

void MainWindow::tell(const QString &text)
{
    Boxes::message(this, text);
}

void MainWindow::showHonourBoard()
{
    if (!m_honourBoardWindow)
        m_honourBoardWindow = new HonourBoardWindow(
            QDir(m_folders.play).filePath(DataFiles::Records), screen(), this);
    WindowPlacement::bringToFront(m_honourBoardWindow);
}
