#pragma once

#include "Dictionary.h"
#include "GameDisplay.h"
#include "GameFolders.h"
#include "HistoryStore.h"
#include "MainWindowLayout.h"
#include "RecordPrompt.h"
#include "RecordStep.h"

#include <QDate>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AboutWindow;
class Announcer;
class CountedDays;
class FirstFrame;
class Game;
class NewGameDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShortcut;
class QTimer;
class HistoryListener;
class HonourBoardWindow;
class ReviewWindow;
class StatsWindow;
class MyWordsWindow;
class NextWordLabel;
class ArchiveWindow;
class HonourBoardListener;
class SoundCues;

// The main window: the board on which the game is played. It carries out the
// game core's display operations on its controls and hands the controls'
// events to the core.
class MainWindow : public QWidget, public GameDisplay, private RecordPrompt
{
    Q_OBJECT
    // The folder played in, for tools that look at a running game.
    Q_PROPERTY(QString playFolder READ folder CONSTANT)
public:
    // Plays with the files of `folders`: the data files and the wave files
    // are found in its play folder.
    explicit MainWindow(const GameFolders &folders, QWidget *parent = nullptr);
    // Plays in `folder`, writable, with no delivered copies beside it.
    explicit MainWindow(const QString &folder, QWidget *parent = nullptr);
    ~MainWindow() override;

    Game &game() { return *m_game; }
    const QString &folder() const { return m_folders.play; }
    // Waits for the dictionary, which is read while the window is built.
    const Dictionary::LoadResult &loadResult();
    const MainWindowLayout &layoutTwips() const { return m_layout; }
    SoundCues *soundCues() const { return m_sounds; }
    // The buttons beyond the board's own, in the order of their table: their
    // object names and the strips they are wanted in.
    static QStringList extraButtonNames();
    static std::vector<ButtonStrip> extraButtonStrips();
    // What a screen reader is told of its own accord.
    Announcer *announcer() const { return m_announcer; }

    // The secondary windows while they are open, otherwise null.
    NewGameDialog *newGameDialog() const;
    HonourBoardWindow *honourBoardWindow() const;
    AboutWindow *aboutWindow() const;
    ReviewWindow *reviewWindow() const;
    MyWordsWindow *myWordsWindow() const;
    StatsWindow *statsWindow() const;
    ArchiveWindow *archiveWindow() const;
    // The games kept so far; opened at the first game's end or the window.
    HistoryStore &history() { return *m_history; }
    // Writes each game that ends to the history, on a thread of its own.
    HistoryListener &historyListener() { return *m_historyListener; }
    // A daily game of `date` has counted: one of this run that has just
    // ended, or one the history kept (HistoryStore::dailyCounted).
    bool dailyCounted(const QDate &date) const;
    // Hears every game's end for dailyCounted.
    CountedDays &countedDays() { return *m_countedDays; }
    // What the history's writer found kept by an earlier run, asked for as
    // the window is made: offered with "Продолжить игру" (shown only then),
    // once, until it is taken up or another game starts; one that cannot be
    // taken up is told of.
    void keptGameFound(const HistoryStore::KeptGame &kept);

    // The word of the day: where today's date comes from (the local date by
    // default), and whether a game of an earlier run of a date already
    // counted (the history's answer by default); one of this run is known anyway.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    void setDailyCounted(std::function<bool(const QDate &)> counted)
    {
        m_dailyCounted = std::move(counted);
    }

    // What the game core tells the window.
    void mainWordShown(const QString &text) override;
    void statusShown(StatusKind kind, const QString &text) override;
    void listsCleared() override;
    void wordAdded(Side side, const QString &word) override;
    void wordsAdded(Side side, const QStringList &words) override;
    void scoreShown(Side side, const QString &text) override;
    void wordBoxCleared() override;
    void questionOpen(bool open) override;
    void countdownShown(const QString &seconds) override;
    void countdownHidden() override;
    void tickingChanged(bool running) override;
    void openingMoveScheduled(bool scheduled) override;
    void playCue(Cue cue) override;
    // Kept until the core's call has returned, then shown.
    void message(const QString &text) override;
    // Marks the side windows stale; they are refreshed once the call returns.
    void reviewChanged() override;
    // Under the status line, and told with the result.
    void rankShown(const QString &text) override;

    // Opens the honour board without waiting, or brings it to the front.
    void showHonourBoard() override;
    // What every call of the game leaves to the window, in one place, once
    // it has returned: the side windows refreshed once if the call changed
    // what they show, then the boxes it asked for, in order (its messages
    // and the record step's name box), so that nothing opens inside a call
    // and no call leads back into the core. The new-game dialog's calls end
    // here too.
    void afterGameCall();
    // True while a call of the game made through the window runs.
    bool isInGameCall() const { return m_callDepth > 0; }

Q_SIGNALS:
    // Each time a cue is given its play command.
    void cuePlayed(int cue);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    // The names and descriptions a screen reader gives the controls.
    void describeControls();
    void load();
    // The game's work in the background has something to hand over.
    void backgroundProgressed();
    // What the first frame does not show: the sound library, the claim of
    // the game an earlier run kept, and the background's news held until then.
    void afterFirstFrame();
    void reportLoadProblem();
    // Works out where every control goes on this window's screen.
    void planLayout();
    // Puts every control where the plan says.
    void layOut();
    // The keyboard's order: the board's own, and each button added beyond it
    // at the place where it stands in the column.
    void orderTabs();

    void newGame();
    // The game of the word of the day, started at once.
    void startDaily();
    // "Архив", and a game of an earlier date's word from it.
    void openArchive();
    void startArchived(const QDate &date);
    // The time to the next word under the status line while the day's own
    // game (or its replay) is on the board.
    void showNextWord();
    void showAbout();
    void toggleSound();
    void finishGame();
    // A call that may play the game out: its words go to the lists at its
    // end, and the controls' names change once.
    void playOut(const std::function<void()> &call);
    // A press of `Say`, `Yes` or `No` handed to the core, after which the
    // keyboard goes back to the word box.
    void thenTypeAgain(void (MainWindow::*handler)());
    void say();
    void answerYes();
    void answerNo();
    // The word box takes the keyboard, a word left in it selected, so that
    // the next word typed replaces it.
    void focusWordBox();
    void openReview();
    void openMyWords();
    void openStats();
    // "Подсказка", then the keyboard back in the word box.
    void hint();
    // The hint is on offer while the player may move.
    void enableHint();
    // A game has been kept in the history, or could not be.
    void gameRecorded();
    // The running game kept in the history after every move, and the one an
    // earlier run kept asked for (MainWindowKept.cpp).
    void keepGames();
    // "Продолжить игру": the offered game on the board again.
    void resumeKept();
    // The button shown while a kept game is offered.
    void showKeptOffer();
    void tellHistory(HistoryStore::Notice notice, const QString &text);

    QListWidget *list(Side side) const;

    GameFolders m_folders;
    std::unique_ptr<Game> m_game;
    bool m_loadReported = false;
    FirstFrame *m_firstFrame = nullptr;
    bool m_progressHeld = false;
    MainWindowLayout m_layout;
    TwipsPerPixel m_twipsPerPixel;
    QRect m_screenArea;

    QLabel *m_background = nullptr;
    QLabel *m_mainWord = nullptr;
    QLabel *m_playerCaption = nullptr;
    QLabel *m_computerCaption = nullptr;
    QLabel *m_wordBoxCaption = nullptr;
    QListWidget *m_playerWords = nullptr;
    QListWidget *m_computerWords = nullptr;
    QPushButton *m_newGameButton = nullptr;
    QLabel *m_countdown = nullptr;
    QPushButton *m_sayButton = nullptr;
    QPushButton *m_passButton = nullptr;
    QPushButton *m_finishButton = nullptr;
    QPushButton *m_honourBoardButton = nullptr;
    QPushButton *m_aboutButton = nullptr;
    QPushButton *m_soundSwitch = nullptr;
    // A button beyond the board's own: its object name (fixed, like the
    // board's), caption, key, accessible description (none: the caption
    // says it), the strip of the column it stands in, and what it does.
    struct ExtraButton {
        const char *name;
        QString text;
        Qt::Key key;
        QString description;
        ButtonStrip strip;
        void (MainWindow::*slot)();
    };
    // Every such button, one row each (MainWindowButtons.cpp); a new one is
    // a row and its slot.
    static const std::vector<ExtraButton> &extraButtons();
    QList<QPushButton *> m_extraButtons; // in the table's order
    QLabel *m_playerScore = nullptr;
    QLabel *m_computerScore = nullptr;
    QLineEdit *m_wordBox = nullptr;
    QPushButton *m_yesButton = nullptr;
    QPushButton *m_noButton = nullptr;
    QShortcut *m_noKey = nullptr;
    // Ctrl+E, and the same key on the Russian layout, where it gives "у".
    static constexpr QKeyCombination FinishKeys[] = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_E),
        QKeyCombination(Qt::ControlModifier, Qt::Key(0x0423))};
    QLabel *m_status = nullptr;
    NextWordLabel *m_nextWord = nullptr;
    // Beyond the board: the rank of a game played out, and the hint's button.
    QLabel *m_rank = nullptr;
    QPushButton *m_hintButton = nullptr;
    QTimer *m_countdownTimer = nullptr;
    QTimer *m_openingTimer = nullptr;
    SoundCues *m_sounds = nullptr;
    Announcer *m_announcer = nullptr;
    // The words of a game played out by one call, added at its end.
    bool m_holdingWords = false;
    std::array<QStringList, 2> m_heldWords;
    std::unique_ptr<HonourBoardListener> m_honourBoard;

    // A core's message, or what the record step asks or tells.
    struct PendingBox {
        QString message;
        std::optional<RecordStep::Outcome> recordStep;
    };
    QList<PendingBox> m_pendingBoxes;
    bool m_showingBoxes = false;
    bool m_sideWindowsStale = false;
    int m_callDepth = 0;
    void showPendingBoxes();
    // The record step's boxes, as RecordsFile drives them.
    QString askName(const QString &prompt, const QString &title) override;
    void tell(const QString &text) override;
    // Hands `call` to the game, then does what it left to the window.
    template <typename Call>
    void callGame(Call call)
    {
        ++m_callDepth;
        call();
        --m_callDepth;
        afterGameCall();
    }
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<HistoryListener> m_historyListener;
    QSet<HistoryStore::Notice> m_historyTold;

    QPointer<NewGameDialog> m_newGameDialog;
    QPointer<HonourBoardWindow> m_honourBoardWindow;
    QPointer<AboutWindow> m_aboutWindow;
    QPointer<ReviewWindow> m_reviewWindow;
    QPointer<MyWordsWindow> m_myWordsWindow;
    // Said by the computer, to be told with the next status.
    QString m_computerWordUntold;
    QPointer<StatsWindow> m_statsWindow;
    QPointer<ArchiveWindow> m_archiveWindow;
    std::function<QDate()> m_today;
    std::function<bool(const QDate &)> m_dailyCounted;
    std::unique_ptr<CountedDays> m_countedDays;
};
