#include "MainWindow.h"

#include "AboutWindow.h"
#include "Announcement.h"
#include "Announcer.h"
#include "ArchiveWindow.h"
#include "BoardColours.h"
#include "Boxes.h"
#include "CountedDays.h"
#include "DataFiles.h"
#include "FirstFrame.h"
#include "Game.h"
#include "HistoryListener.h"
#include "HistoryStore.h"
#include "HonourBoardListener.h"
#include "HonourBoardWindow.h"
#include "LastEntry.h"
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

#include <initializer_list>
#include <utility>

using BoardColours::setTextColour;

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
    m_mainWord->setText(m_game->state().banner);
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
    keepGames();
    // This run's days are known as its games end; the history, read without
    // waiting for its writer, knows those of earlier runs.
    m_countedDays = std::make_unique<CountedDays>([this](const QDate &date) {
        return m_dailyCounted ? m_dailyCounted(date) : m_history->dailyCounted(date);
    });
    m_game->addGameEndListener(m_countedDays.get());

    load();
    m_firstFrame = new FirstFrame(this, [this] { afterFirstFrame(); });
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
    delete m_archiveWindow;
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

const Dictionary::LoadResult &MainWindow::loadResult()
{
    return m_game->loadResult();
}

void MainWindow::afterFirstFrame()
{
    m_sounds->link();
    m_historyListener->startWriter();
    if (m_progressHeld) {
        m_progressHeld = false;
        backgroundProgressed();
    }
}

void MainWindow::backgroundProgressed()
{
    // The load taken over starts the hard level's counting on its thread:
    // not before the first frame is on the screen.
    if (!m_firstFrame->isPast()) {
        m_progressHeld = true;
        return;
    }
    Game::BackgroundProgress progress;
    // A game played out on a thread of its own ends here, told as one.
    if (m_game->isFinishing())
        callGame([this, &progress] {
            playOut([this, &progress] { progress = m_game->finishBackgroundWork(); });
        });
    else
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
    // A game running is kept for the next run to take up (cut short where
    // no history is kept).
    callGame([this] { m_game->leave(); });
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
    if (m_archiveWindow)
        m_archiveWindow->close();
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
        if (std::find(std::begin(FinishKeys), std::end(FinishKeys), key->keyCombination()) !=
            std::end(FinishKeys))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::newGame()
{
    // A game still being played out ends first, its record step with it.
    if (m_game->isFinishing())
        callGame([this] { playOut([this] { m_game->settleFinish(); }); });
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
    callGame([this] { playOut([this] { m_game->finish(); }); });
}

void MainWindow::playOut(const std::function<void()> &call)
{
    // Every word of the played-out game is on the lists; the reader hears
    // the end alone.
    m_announcer->hold();
    m_holdingWords = true;
    call();
    m_holdingWords = false;
    // Each list takes its words at once, one change a reader is told of.
    for (const Side side : {Side::Player, Side::Computer}) {
        QStringList &held = m_heldWords[side == Side::Player ? 0 : 1];
        if (held.isEmpty())
            continue;
        list(side)->addItems(std::exchange(held, {}));
        LastEntry::show(list(side));
    }
    m_announcer->release();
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
    // A No during the walk of "Закончить игру" ends the game first
    // (Game::answerNo), told as one.
    callGame([this] { playOut([this] { m_game->answerNo(); }); });
}

void MainWindow::hint()
{
    callGame([this] { m_game->hint(); });
    focusWordBox();
}

void MainWindow::enableHint()
{
    if (m_hintButton)
        m_hintButton->setEnabled(m_game->state().gameOn && !m_game->isFinishing());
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
    if (m_archiveWindow)
        m_archiveWindow->refresh();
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
    showNextWord();
    enableHint();
    if (m_sideWindowsStale) {
        m_sideWindowsStale = false;
        if (m_reviewWindow)
            m_reviewWindow->refresh();
        // A word added with Yes or a main word added at a start shows at once.
        if (m_myWordsWindow)
            m_myWordsWindow->refreshIfChanged();
    }
    // A load or a finish just ended: what waited for the dictionary counts.
    if (m_statsWindow)
        m_statsWindow->dictionaryReady();
    showKeptOffer();
    showPendingBoxes();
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
    // The call's news is told before a box takes the reader's attention.
    m_announcer->flush();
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
