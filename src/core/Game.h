#pragma once

#include "DailyLedger.h"
#include "DailyMainWord.h"
#include "Dictionary.h"
#include "GameDisplay.h"
#include "GameFiles.h"
#include "GameFolders.h"
#include "GameKeeper.h"
#include "GameResult.h"
#include "GameState.h"
#include "MainWordDecision.h"
#include "Match.h"
#include "OwnWords.h"
#include "OwnWordsService.h"
#include "PlayerQuestion.h"
#include "RandomSource.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

template <typename T>
class BackgroundJob;
class FinishPlan;
class HardLevelChoice;
class HardLevelCounts;

// What a new game is asked for with.
struct NewGameSettings {
    Level level = Level::Easy;
    Strength strength = Strength::Strong;
    QString timeText = QStringLiteral("0"); // seconds per move as typed; 0 for no limit
    QString mainWord = {};                  // the easy level's main word as typed
    // The word of the day: its date (null for an ordinary game) and whether
    // a game of that date already counted. Played by the medium level's
    // rules with `mainWord` as the main word.
    QDate dailyDate = {};
    bool dailyReplay = false;
    bool dailyArchive = false; // an earlier date's word, from the archive
};

enum class StartOutcome {
    Started,           // the game runs
    Refused,           // no game; the main word typed has to be given again
    Waiting,           // a hard start waits for its counts; finishBackgroundWork() ends it
    NeedsConfirmation, // an easy start asks whether to store its new main word:
                       // mainWordQuestion(), then confirmMainWord() or nothing
};

// The game core: the game state and the dictionary for the whole run, the
// starts, the work in the background and the player's own words, around the
// match on the board (`Match`), which plays the moves. It tells its front end
// what happens through `GameDisplay`.
class Game : private MatchHost
{
public:
    // How often the countdown ticks, and how long the computer waits before
    // its opening move at the hard level.
    static constexpr std::chrono::milliseconds TickPeriod{100};
    static constexpr std::chrono::milliseconds OpeningMoveDelay{500};

    // The files of `folders`, as FolderFiles keeps them.
    Game(GameDisplay &display, const GameFolders &folders);
    // The files as `files` keeps them; `folders` is what the game's
    // listeners are told of (GameFolders).
    Game(GameDisplay &display, GameFolders folders, std::unique_ptr<GameFiles> files);
    // A game writing in `folder`, with no delivered copies beside it.
    Game(GameDisplay &display, const QString &folder);
    ~Game() override;
    Game(const Game &) = delete;
    Game &operator=(const Game &) = delete;

    const GameState &state() const { return m_state; }
    // Both wait for a load in the background to end.
    Dictionary &dictionary() override;
    const Dictionary::LoadResult &loadResult();
    // The dictionary when no load or finish works on it, else null: for the
    // side windows, which show it later rather than wait.
    const Dictionary *readyDictionary() const
    {
        return m_loadJob || m_finishJob ? nullptr : &m_dictionary;
    }
    // Each main word's count of words, kept for the run by the hard level.
    const HardLevelCounts &hardLevelCounts() const;
    // Where the files of the folders keep those counts between runs.
    QString countsCachePath() const;
    RandomSource &random() { return m_random; }
    const QString &folder() const { return m_folders.play; }
    const GameFolders &folders() const { return m_folders; }

    // Told of every game's end, cut short or not, once, after the board
    // shows the result. Not owned; it must outlive the game.
    void addGameEndListener(GameEndListener *listener);

    // Where the draws of the weak computer and of the medium level come from,
    // and the clock (milliseconds since midnight) that seeds them at a medium
    // start. By default `random()` and the time of day; tests script them.
    void setDrawSource(std::function<float()> draw) { m_draw = std::move(draw); }
    void setClock(std::function<int()> msecsSinceMidnight)
    {
        m_clock = std::move(msecsSinceMidnight);
    }

    // The main window's load step: sound on, the dictionary, no game.
    Dictionary::LoadResult load();

    // The same load step with the dictionary read on a thread of its own,
    // then the hard level's counts made on another. `progressed` is called on
    // those threads each time there is something for finishBackgroundWork().
    // The game waits for the dictionary where it first needs it.
    void loadInBackground(std::function<void()> progressed);
    bool isLoaded() const { return !m_loadJob; }

    // The files the player adds to: words.dat with `Yes`, mwords.dat at the
    // easy level.
    using OwnFile = GameFiles::List;
    // A word taken out of one of them in the background, and what came of it.
    using OwnWordRemoval = OwnWordsService::Removal;

    struct BackgroundProgress {
        bool loaded = false;        // the dictionary has just been taken over
        bool startFinished = false; // a waiting hard start has been made
        bool startRefused = false;  // a waiting hard start found nothing to choose from
        bool finished = false;      // "Закончить игру" has played the game out
        // A removal has just ended.
        std::optional<OwnWordRemoval> removal;
    };
    // Takes over what the background threads have finished, on the game's
    // own thread; a waiting hard start goes on when its counts are there.
    BackgroundProgress finishBackgroundWork();
    bool isStartWaiting() const { return m_waitingStart.has_value(); }

    // The player's and the computer's moves, the countdown and the sound
    // switch. Yes and No are refused, with the Illegal cue, unless a game
    // runs and its last word is asked about.
    void say(const QString &typed)
    {
        m_match.say(typed);
        keepMove();
    }
    // `typed` is the word as it stands when the question is answered.
    void answerYes(const QString &typed)
    {
        m_match.answerYes(typed);
        keepMove();
    }
    void answerNo() { m_match.answerNo(); }
    void pass()
    {
        m_match.pass();
        keepMove();
    }
    // Passes for the player until the computer has nothing more to say: the
    // end of the game that many passes would bring, in one step. From
    // `FinishInBackgroundFrom` words on, the dictionary is walked on a thread
    // of its own and the game ends in finishBackgroundWork(); any move made
    // before then waits for the walk, so the end is the same.
    void finish() { m_match.finish(); }
    bool isFinishing() const override { return static_cast<bool>(m_finishJob); }
    // A finish still walking in the background is waited for and played out.
    void settleFinish() override;
    static constexpr qsizetype FinishInBackgroundFrom = 100'000;
    void countdownTick()
    {
        m_match.countdownTick();
        keepMove();
    }
    // "Подсказка" (Match::hint), and how many hints the game running, or
    // the last one, has taken.
    void hint()
    {
        m_match.hint();
        keepMove();
    }
    int hintsTaken() const { return m_match.hintsTaken(); }
    void openingMove()
    {
        m_match.openingMove();
        keepMove();
    }
    void toggleSound();
    bool computerMove() { return m_match.computerMove(); }

    // The new-game dialog opened: a start still waiting is given up, the
    // countdown stops, the game running ends (cut short), the settings go
    // back to their defaults when `freshSettings` (a dialog newly made shows
    // the defaults), and the board is cleared.
    void askForNewGame(bool freshSettings = true);
    // The dialog closed without a game: the board says how to start one.
    void newGameCancelled();

    // What the source of `settings`' level decides, read through the game's
    // files: the typed word at the easy level (TypedMainWord), a draw at the
    // medium (DrawnMainWord), the day's word as startDaily() gave it. The hard
    // level chooses its own once its counts are there, so nothing is
    // decided for it beforehand.
    MainWordDecision decideMainWord(const NewGameSettings &settings);
    // A new game in one call, from any state: a game still running is cut
    // short, a start still waiting is given up, the board is cleared if a
    // game left something on it; then the game starts on `decision`, or
    // tells its message.
    StartOutcome start(const NewGameSettings &settings, const MainWordDecision &decision);
    StartOutcome start(const NewGameSettings &settings)
    {
        return start(settings, decideMainWord(settings));
    }
    // The word of the day of `date` started at once, as start() does, with
    // the settings its rule gives; a replay when `ledger` says the date has
    // counted. With no word to be had, the player is told and a game
    // running goes on.
    StartOutcome startDaily(const QDate &date, const DailyLedger &ledger);
    // The word of an earlier `date` from the archive (DailyArchive), by the
    // day's rules, marked as the archive's; refused as startDaily() is.
    StartOutcome startArchived(const QDate &date, const QDate &today);
    // After NeedsConfirmation: what to ask, and the answer Yes. The new main
    // word is stored and the game starts (Started), or it cannot be stored
    // (Refused, with a message). Answered No, nothing is called: the start
    // simply did not happen. A new start or askForNewGame() drops the question.
    const PlayerQuestion &mainWordQuestion() const { return m_mainWordQuestion; }
    bool isConfirmationWaiting() const { return !m_unconfirmedMainWord.isEmpty(); }
    StartOutcome confirmMainWord();

    // A game still running is left: its listeners learn it was cut short by
    // `ending` (CutShortByNewGame or CutShortByClose). Nothing when no game runs.
    void cutShort(GameEnding ending) { m_match.cutShort(ending); }

    // The date of the game started last when it was the word of the day,
    // otherwise null; and whether it was a replay of that date.
    const QDate &dailyDate() const { return m_match.dailyDate(); }
    bool dailyReplay() const { return m_match.dailyReplay(); }
    bool dailyArchive() const { return m_match.dailyArchive(); }

    // Plays a cue unless the sound is switched off.
    void playCue(Cue cue) { m_match.playCue(cue); }

    // Told of the running game after every move that changed it, and at the
    // window's close (leave()). Not owned; it must outlive the game.
    void setKeeper(GameKeeper *keeper) { m_keeper = keeper; }
    // The running game as it stands; none when no game runs.
    std::optional<GameSnapshot> snapshot() const;
    // The window closes. With a keeper, a game running is kept as it stands,
    // its time left included, for a later run to take up, and no listener
    // hears of it: it is neither over nor counted until it is taken up and
    // ends, or is given up for another game. With none, it is cut short by
    // the close, as the history could not keep it anyway.
    void leave();
    // A game kept by an earlier run, offered to the player: taken up with
    // resumeKept(), or, once any other game is asked to start, told to the
    // listeners as cut short by the close that left it (ended at `keptAt`,
    // when it was kept last). Offered until one of the two, once; offered
    // after the run has started a game, it is given up for that at once.
    void offerKept(const GameSnapshot &kept, const QDateTime &keptAt);
    bool hasKeptOffer() const { return m_keptOffer.has_value(); }
    // The offered game on the board again, exactly as it was kept (Started);
    // Refused, with the Illegal cue, when none is offered.
    StartOutcome resumeKept();
    // `kept` on the board again, from any state, as start() begins: a game
    // running is cut short, a start waiting given up.
    void resume(const GameSnapshot &kept);

    // The review of the running game, or of the last game of the run once it
    // is over; `started` is false before the first game.
    GameReview review() const;
    // Asked for the review: false, with the Illegal cue, before the first game of the run.
    bool openReview();
    // Takes every stored copy of `word` out of the running dictionary. The
    // running game's lists, scores and used words stay as they are.
    void forgetWord(const QString &word);
    // True when the running dictionary holds `word` as it is stored: a word
    // of the game, whose meaning may be looked up.
    bool holdsWord(const QString &word) const { return m_dictionary.contains(word); }

    // Changes whenever the file does: the list shown is no longer the file's.
    QString ownWordsStamp(OwnFile file) const { return m_ownWords.stamp(file); }
    // The entries of `file` that its delivered copy doesn't hold.
    OwnWords::ListResult ownWords(OwnFile file) const { return m_ownWords.list(file); }
    // Takes `word` out of `file` on a thread of its own, since the file is
    // read and written whole; a word of the dictionary leaves the running
    // game too, while the main words are read afresh at every start anyway.
    // The result comes through finishBackgroundWork(), which makes the
    // running game forget a dictionary word then (once the dictionary is in).
    // It is told through the `progressed` of loadInBackground(); without it,
    // finishBackgroundWork() is asked until it comes. Refused at once, with
    // the reason, in a read-only run and while another removal runs: one at
    // a time, so that two rewrites of one file never race (OwnWordsService).
    using RemovalStart = OwnWordsService::RemovalStart;
    RemovalStart beginOwnWordRemoval(OwnFile file, const QString &word)
    {
        return m_ownWords.beginRemoval(file, word, m_progressed);
    }
    bool isRemovingOwnWord() const { return m_ownWords.isRemoving(); }
    // The word being taken out of `file`, until it is handed over; empty when none.
    QString wordBeingRemoved(OwnFile file) const { return m_ownWords.wordBeingRemoved(file); }

private:
    // Tests and benchmarks plant what no start makes (tests/support).
    friend struct GamePlanting;

    GameDisplay &m_display;
    GameFolders m_folders;
    // Before everything that uses it, the threads of the background work included.
    std::unique_ptr<GameFiles> m_files;
    OwnWordsService m_ownWords{*m_files};
    GameState m_state;
    Dictionary m_dictionary;
    std::unique_ptr<HardLevelChoice> m_hardLevel;
    Match m_match{m_display, m_state, *this};

    // Work in the background, and the hard start waiting for it.
    Dictionary::LoadResult m_loadResult;
    std::function<void()> m_progressed;
    // The dictionary read on its own thread, with its words for the
    // counting, which goes on on another thread while the game adds to its
    // own table (they share the words read, never copied).
    struct Loaded {
        Dictionary dictionary;
        Dictionary::LoadResult result;
        CountableWords counting;
    };
    std::unique_ptr<BackgroundJob<Loaded>> m_loadJob;
    // The walk of "Закончить игру" over a large dictionary.
    std::unique_ptr<BackgroundJob<QStringList>> m_finishJob;
    qsizetype m_finishInBackgroundFrom = FinishInBackgroundFrom;
    struct WaitingStart {
        QByteArray mainWordsBytes;
    };
    std::optional<WaitingStart> m_waitingStart;
    RandomSource m_random;
    std::vector<GameEndListener *> m_endListeners;
    QDateTime m_startedAt;
    // The easy start's main word waiting for the player's Yes, and the question.
    QString m_unconfirmedMainWord;
    PlayerQuestion m_mainWordQuestion;
    std::function<float()> m_draw;
    std::function<int()> m_clock;
    GameKeeper *m_keeper = nullptr;
    // What was kept last: the match's revision and the whole seconds left.
    std::pair<quint64, double> m_lastKept{0, -1};
    struct KeptOffer {
        GameSnapshot game;
        QDateTime keptAt;
    };
    std::optional<KeptOffer> m_keptOffer;

    // The running game told to the keeper if it changed since it was last.
    void keepMove();
    // A kept game offered and not taken up, given up for another: its
    // listeners hear it was cut short by the close that left it.
    void giveUpKept();
    void showDailyStatus();

    // What the match asks of the game, beside the dictionary and the walk's state.
    DataFile::WriteResult storeWord(const QString &word) override;
    float draw() override;
    void matchEnded(const GameResult &result) override;
    qsizetype finishInBackgroundFrom() const override { return m_finishInBackgroundFrom; }
    bool hasDictionary() const override { return isLoaded(); }
    void walkFinish() override;
    void showMainWord(const QString &text) { m_match.showMainWord(text); }
    enum class EasyStart { Started, Refused, Asking };
    EasyStart startEasy(const MainWordDecision &decision);
    // The easy start's last steps, once its main word is in mwords.dat.
    void beginEasy(const QString &word);
    bool startMedium(const MainWordDecision &decision);
    bool beginDaily(const MainWordDecision &decision);
    // The day's or the archive's start, once its source has decided.
    StartOutcome startDay(const DailyMainWord::Decision &decision);
    bool startHard();
    // The hard level's steps after the file is read.
    enum class Choice { Made, Wait, Refused };
    Choice chooseHard(const QByteArray &mainWordsBytes);
    // What every load begins with: sound on, no game running, and nothing
    // kept of what was counted or written for the dictionary before.
    void startRun();
    void ensureLoaded();
    // `delta` copies of `word` stored (taken out when negative).
    void countChangedWord(const QString &word, qint64 delta);
    void tellNoMainWords();
    // Its bytes; false (with a message shown) when it is there but cannot be read.
    bool readMainWordsBytes(QByteArray &bytes);
};
