#include "Game.h"

#include "BackgroundJob.h"
#include "CountsCache.h"
#include "DailyArchive.h"
#include "DailyMainWord.h"
#include "DataFile.h"
#include "DataFiles.h"
#include "DrawnMainWord.h"
#include "FinishPlan.h"
#include "FolderFiles.h"
#include "GameReview.h"
#include "HardLevelChoice.h"
#include "HardLevelCounts.h"
#include "JobLatch.h"
#include "LetterFit.h"
#include "OwnWords.h"
#include "Rounding.h"
#include "TimeText.h"
#include "TypedMainWord.h"
#include "TypedWord.h"

#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kYourMove = QStringLiteral("Ваш ход...");
const QString kChoosing = QStringLiteral("Выбираю слово...");

} // namespace

Game::Game(GameDisplay &display, const GameFolders &folders)
    : Game(display, folders,
           std::make_unique<FolderFiles>(folders.play, folders.delivered, folders.readOnly))
{}

Game::Game(GameDisplay &display, GameFolders folders, std::unique_ptr<GameFiles> files)
    : m_display(display)
    , m_folders(std::move(folders))
    , m_files(std::move(files))
    , m_hardLevel(std::make_unique<HardLevelChoice>(*m_files))
{}

Game::Game(GameDisplay &display, const QString &folder)
    : Game(display, GameFolders{folder, {}, false})
{}

Game::~Game()
{
    m_hardLevel.reset();
    m_loadJob.reset();
}

Dictionary &Game::dictionary()
{
    settleFinish();
    ensureLoaded();
    return m_dictionary;
}

const Dictionary::LoadResult &Game::loadResult()
{
    ensureLoaded();
    return m_loadResult;
}

QString Game::countsCachePath() const
{
    return CountsCache::pathFor(m_folders.play);
}

const HardLevelCounts &Game::hardLevelCounts() const
{
    return m_hardLevel->counts();
}

void Game::startRun()
{
    m_state.soundOn = true;
    m_hardLevel->startRun(m_progressed);
    m_state.gameOn = false;
}

Dictionary::LoadResult Game::load()
{
    m_loadJob.reset();
    m_progressed = nullptr;
    startRun();
    m_loadResult = m_dictionary.load(
        [this](const auto &each, const auto &sized) { return m_files->readWords(each, sized); },
        DataFiles::Words);
    return m_loadResult;
}

void Game::loadInBackground(std::function<void()> progressed)
{
    m_progressed = std::move(progressed);
    startRun();
    m_loadJob = std::make_unique<BackgroundJob<Loaded>>(
        [files = m_files.get()] {
            JobLatch::pass(JobLatch::Work::Load);
            Loaded loaded;
            loaded.result = loaded.dictionary.load(
                [files](const auto &each, const auto &sized) {
                    return files->readWords(each, sized);
                },
                DataFiles::Words);
            loaded.counting = loaded.dictionary.countable();
            return loaded;
        },
        m_progressed);
}

void Game::ensureLoaded()
{
    if (!m_loadJob)
        return;
    Loaded loaded = m_loadJob->take();
    m_loadJob.reset();
    m_dictionary = std::move(loaded.dictionary);
    m_loadResult = loaded.result;
    m_hardLevel->startCounting(std::move(loaded.counting));
}

Game::BackgroundProgress Game::finishBackgroundWork()
{
    BackgroundProgress progress;
    if (m_loadJob && m_loadJob->isReady()) {
        ensureLoaded();
        progress.loaded = true;
    }
    m_hardLevel->takeFinished(m_dictionary);
    // Forgetting a word needs the dictionary: a removal that ends during the
    // load is handed over with the load.
    if (!m_loadJob) {
        // Still marked as running while the word is forgotten, so that the
        // windows told of it meanwhile wait for the removal's own news.
        progress.removal = m_ownWords.takeFinished([this](const OwnWordRemoval &finished) {
            if (finished.result.ok && finished.file == OwnFile::Words)
                forgetWord(finished.word);
        });
    }
    if (m_finishJob && m_finishJob->isReady()) {
        settleFinish();
        progress.finished = true;
    }
    if (m_waitingStart && !m_loadJob && !m_hardLevel->isCounting()) {
        const QByteArray bytes = m_waitingStart->mainWordsBytes;
        switch (chooseHard(bytes)) {
        case Choice::Wait:
            break;
        case Choice::Refused:
            m_waitingStart.reset();
            m_display.statusShown(StatusKind::YourMove, kYourMove);
            progress.startRefused = true;
            break;
        case Choice::Made:
            m_waitingStart.reset();
            m_display.statusShown(StatusKind::YourMove, kYourMove);
            m_match.begin();
            keepMove();
            progress.startFinished = true;
            break;
        }
    }
    return progress;
}

void Game::toggleSound()
{
    m_state.soundOn = !m_state.soundOn;
}

float Game::draw()
{
    return m_draw ? m_draw() : m_random.next();
}

DataFile::WriteResult Game::storeWord(const QString &word)
{
    // Before the file grows: a load still reading it would take the new word
    // as well as the table step below.
    ensureLoaded();
    DataFile::WriteResult written = m_ownWords.addWord(word, m_dictionary.fileEncoding());
    if (!written.ok)
        return written;
    m_dictionary.addToTable(word);
    countChangedWord(word, 1);
    return written;
}

void Game::matchEnded(const GameResult &result)
{
    for (GameEndListener *listener : m_endListeners)
        listener->gameEnded(result);
}

void Game::walkFinish()
{
    // A large dictionary is walked on a thread of its own. The game stands
    // still meanwhile: whatever else it is asked waits for the walk
    // (settleFinish), but the countdown, which is ignored. So the walk may
    // read the game and make the weak computer's draws.
    m_finishJob = std::make_unique<BackgroundJob<QStringList>>(
        [this] {
            JobLatch::pass(JobLatch::Work::Finish);
            return m_match.playedOutWords(m_dictionary);
        },
        m_progressed);
}

void Game::settleFinish()
{
    if (!m_finishJob)
        return;
    const QStringList words = m_finishJob->take();
    m_finishJob.reset();
    m_match.showPlayedOut(words);
}

void Game::addGameEndListener(GameEndListener *listener)
{
    m_endListeners.push_back(listener);
}

// ---------------------------------------------------------------------------
// The new-game dialog

void Game::askForNewGame(bool freshSettings)
{
    settleFinish();
    // A hard start still waiting for its counts is given up, and so is an
    // easy one waiting for its Yes.
    m_waitingStart.reset();
    m_unconfirmedMainWord.clear();
    m_match.closeQuestion(); // the game it was asked in is over
    m_display.countdownHidden();
    m_display.tickingChanged(false);
    cutShort(GameEnding::CutShortByNewGame);
    if (freshSettings) {
        m_display.countdownHidden();
        m_display.tickingChanged(false);
        m_state.timeLimit = 0;
        m_state.timeLeft = 0;
        m_state.strength = Strength::Strong;
        m_state.level = Level::Easy;
    }
    m_match.clearBoard();
}

void Game::newGameCancelled()
{
    // A hard start still making its scores goes on without the dialog.
    if (m_state.gameOn || m_waitingStart)
        return;
    m_display.statusShown(StatusKind::Invitation, QStringLiteral("Нажмите кнопку \"Новая игра\""));
}

MainWordDecision Game::decideMainWord(const NewGameSettings &settings)
{
    switch (settings.level) {
    case Level::Easy:
        return TypedMainWord::decide(settings.mainWord, m_files->readMainWords());
    case Level::Medium:
        if (settings.dailyDate.isValid())
            return settings.mainWord.isEmpty() ? MainWordDecision::refused({})
                                               : MainWordDecision::chosen(settings.mainWord);
        // Seeded by the clock only when there is an entry to draw.
        return DrawnMainWord::decide(m_files->readMainWords(), [this] {
            const int msecs = m_clock ? m_clock() : QTime::currentTime().msecsSinceStartOfDay();
            m_random.seed(DrawnMainWord::seedOf(msecs));
            return draw();
        });
    case Level::Hard:
        break;
    }
    return {};
}

StartOutcome Game::start(const NewGameSettings &settings, const MainWordDecision &decision)
{
    settleFinish();
    giveUpKept();
    cutShort(GameEnding::CutShortByNewGame);
    m_waitingStart.reset();
    m_unconfirmedMainWord.clear();
    // Started over an earlier game without the dialog: nothing of it stays.
    if (m_state.timeLimit > 0) {
        m_display.countdownHidden();
        m_display.tickingChanged(false);
    }
    m_state.timeLimit = 0;
    m_state.timeLeft = 0;
    if (m_match.boardUsed())
        m_match.clearBoard();
    m_state.level = settings.level;
    m_state.strength = settings.strength;
    const double typed = TimeText::parse(settings.timeText);
    if (typed > 0) {
        const double limit = std::min(typed, TimeText::MaxLimit);
        m_display.countdownShown(TimeText::format(limit, QLocale::system()));
        m_state.timeLimit = limit;
        m_state.timeLeft = limit;
    }

    bool started = false;
    switch (settings.level) {
    case Level::Easy:
        switch (startEasy(decision)) {
        case EasyStart::Started:
            started = true;
            break;
        case EasyStart::Refused:
            break;
        case EasyStart::Asking:
            return StartOutcome::NeedsConfirmation;
        }
        break;
    case Level::Medium:
        started = settings.dailyDate.isValid() ? beginDaily(decision) : startMedium(decision);
        break;
    case Level::Hard:
        started = startHard();
        if (m_waitingStart) {
            m_match.setDaily({}, false);
            return StartOutcome::Waiting;
        }
        break;
    }
    if (!started)
        return StartOutcome::Refused;
    // The game that runs now is the one a day's date belongs to, or none.
    const bool daily = settings.level == Level::Medium && settings.dailyDate.isValid();
    const bool archive = daily && settings.dailyArchive;
    m_match.begin(daily ? settings.dailyDate : QDate(), daily && !archive && settings.dailyReplay,
                  archive);
    showDailyStatus();
    keepMove();
    return StartOutcome::Started;
}

void Game::showDailyStatus()
{
    if (!m_match.dailyDate().isValid())
        return;
    const QString date = m_match.dailyDate().toString(QStringLiteral("dd.MM.yyyy"));
    m_display.statusShown(
        StatusKind::YourMove,
        m_match.dailyArchive() ? QStringLiteral("Слово дня %1 из архива. Ваш ход...").arg(date)
        : m_match.dailyReplay() ? QStringLiteral("Повтор слова дня %1. Ваш ход...").arg(date)
                                : QStringLiteral("Слово дня %1. Ваш ход...").arg(date));
}

Game::EasyStart Game::startEasy(const MainWordDecision &decision)
{
    switch (decision.kind) {
    case MainWordDecision::Kind::Refused:
        m_display.message(decision.message);
        return EasyStart::Refused;
    case MainWordDecision::Kind::Asking:
        // The player is asked by the window, after this call; the start
        // goes on in confirmMainWord().
        m_unconfirmedMainWord = decision.word;
        m_mainWordQuestion = decision.question;
        return EasyStart::Asking;
    case MainWordDecision::Kind::Chosen:
        break;
    }
    beginEasy(decision.word);
    return EasyStart::Started;
}

StartOutcome Game::confirmMainWord()
{
    if (m_unconfirmedMainWord.isEmpty()) {
        playCue(Cue::Illegal);
        return StartOutcome::Refused;
    }
    const QString word = std::exchange(m_unconfirmedMainWord, QString());
    const DataFile::WriteResult written = m_ownWords.addMainWord(word);
    if (!written.ok) {
        m_display.message(written.error);
        return StartOutcome::Refused;
    }
    // Counted for the next hard start; a load still reading counts it anyway.
    if (!m_loadJob)
        m_hardLevel->mainWordAdded(m_dictionary, word);
    beginEasy(word);
    m_match.begin();
    keepMove();
    return StartOutcome::Started;
}

void Game::beginEasy(const QString &word)
{
    playCue(Cue::NewGame);
    m_display.tickingChanged(true);
    showMainWord(word.toUpper());
}

bool Game::readMainWordsBytes(QByteArray &bytes)
{
    MainWordsRead read = m_files->readMainWords();
    if (read.status == MainWordsRead::Status::Failed) {
        m_display.message(read.error);
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

void Game::tellNoMainWords()
{
    m_display.message(MainWordDecision::noMainWords().message);
}

bool Game::startMedium(const MainWordDecision &decision)
{
    playCue(Cue::NewGame);
    if (decision.kind != MainWordDecision::Kind::Chosen) {
        if (!decision.message.isEmpty())
            m_display.message(decision.message);
        return false;
    }
    m_display.tickingChanged(true);
    showMainWord(decision.word.toUpper());
    return true;
}

StartOutcome Game::startDaily(const QDate &date, const DailyLedger &ledger)
{
    return startDay(DailyMainWord::decide(date, m_files->readDeliveredMainWords(), ledger));
}

StartOutcome Game::startArchived(const QDate &date, const QDate &today)
{
    return startDay(DailyArchive::decide(date, today, m_files->readDeliveredMainWords()));
}

StartOutcome Game::startDay(const DailyMainWord::Decision &decision)
{
    if (decision.word.kind != MainWordDecision::Kind::Chosen) {
        // Refused before anything is touched: a game running goes on.
        m_display.message(decision.word.message);
        return StartOutcome::Refused;
    }
    NewGameSettings settings;
    settings.level = Level::Medium;
    settings.strength = Strength::Strong;
    settings.mainWord = decision.word.word;
    settings.dailyDate = decision.date;
    settings.dailyReplay = decision.replay;
    settings.dailyArchive = decision.archive;
    return start(settings, decision.word);
}

bool Game::beginDaily(const MainWordDecision &decision)
{
    // startDaily() chooses the day's word, and tells the player when there is none.
    if (decision.kind != MainWordDecision::Kind::Chosen || decision.word.isEmpty())
        return false;
    playCue(Cue::NewGame);
    m_display.tickingChanged(true);
    showMainWord(decision.word.toUpper());
    return true;
}

bool Game::startHard()
{
    playCue(Cue::NewGame);
    QByteArray bytes;
    if (!readMainWordsBytes(bytes))
        return false;
    switch (chooseHard(bytes)) {
    case Choice::Made:
        return true;
    case Choice::Refused:
        return false;
    case Choice::Wait:
        // The window goes on while the scores are made; the start ends in
        // finishBackgroundWork().
        m_waitingStart = WaitingStart{bytes};
        m_display.statusShown(StatusKind::Choosing, kChoosing);
        return false;
    }
    return false;
}

Game::Choice Game::chooseHard(const QByteArray &mainWordsBytes)
{
    if (m_loadJob)
        return Choice::Wait;
    const HardLevelChoice::Choice choice = m_hardLevel->choose(m_dictionary, mainWordsBytes);
    switch (choice.outcome) {
    case HardLevelChoice::Outcome::Wait:
        return Choice::Wait;
    case HardLevelChoice::Outcome::NoEntries:
        tellNoMainWords();
        return Choice::Refused;
    case HardLevelChoice::Outcome::Made:
        break;
    }
    showMainWord(choice.mainWord.toUpper());
    m_display.tickingChanged(true);
    m_display.openingMoveScheduled(true);
    return Choice::Made;
}

void Game::countChangedWord(const QString &word, qint64 delta)
{
    m_hardLevel->wordsChanged(m_dictionary, word, delta);
}

// ---------------------------------------------------------------------------
// The review and the player's own words

GameReview Game::review() const
{
    return m_match.review(m_dictionary);
}

bool Game::openReview()
{
    // The review reads the dictionary, which a game may start without.
    ensureLoaded();
    if (m_match.reviewStarted())
        return true;
    playCue(Cue::Illegal);
    return false;
}

void Game::forgetWord(const QString &word)
{
    settleFinish();
    ensureLoaded();
    const qsizetype removed = m_dictionary.removeFromTable(word);
    if (removed == 0)
        return;
    // The hard level's scores follow the dictionary down as they follow it up.
    countChangedWord(word, -removed);
    m_display.reviewChanged();
}

// ---------------------------------------------------------------------------
// The game kept between runs

std::optional<GameSnapshot> Game::snapshot() const
{
    if (!m_state.gameOn)
        return std::nullopt;
    return m_match.snapshot();
}

void Game::keepMove()
{
    // A walk of "Закончить игру" under way ends the game; nothing to keep.
    if (!m_keeper || !m_state.gameOn || m_finishJob)
        return;
    const std::pair<quint64, double> now{m_match.revision(), std::floor(m_state.timeLeft)};
    if (now == m_lastKept)
        return;
    m_lastKept = now;
    m_keeper->keep(m_match.snapshot());
}

void Game::leave()
{
    settleFinish();
    if (!m_state.gameOn)
        return;
    if (!m_keeper) {
        cutShort(GameEnding::CutShortByClose);
        return;
    }
    m_keeper->keep(m_match.snapshot());
    m_state.gameOn = false;
    m_display.tickingChanged(false);
    m_display.openingMoveScheduled(false);
}

void Game::offerKept(const GameSnapshot &kept, const QDateTime &keptAt)
{
    m_keptOffer = KeptOffer{kept, keptAt};
    // Found after the run started another game: given up for it at once.
    if (m_state.gameOn || m_waitingStart || m_match.reviewStarted())
        giveUpKept();
}

void Game::giveUpKept()
{
    if (!m_keptOffer)
        return;
    const KeptOffer offer = std::move(*m_keptOffer);
    m_keptOffer.reset();
    matchEnded(offer.game.resultOf(GameEnding::CutShortByClose, offer.keptAt));
}

StartOutcome Game::resumeKept()
{
    if (!m_keptOffer) {
        playCue(Cue::Illegal);
        return StartOutcome::Refused;
    }
    const GameSnapshot kept = std::move(m_keptOffer->game);
    m_keptOffer.reset();
    resume(kept);
    return StartOutcome::Started;
}

void Game::resume(const GameSnapshot &kept)
{
    settleFinish();
    cutShort(GameEnding::CutShortByNewGame);
    m_waitingStart.reset();
    m_unconfirmedMainWord.clear();
    m_display.countdownHidden();
    m_display.tickingChanged(false);
    m_display.openingMoveScheduled(false);
    m_match.resume(kept);
    playCue(Cue::NewGame);
    if (kept.timeLimit > 0) {
        // As the countdown shows it: the whole seconds begun.
        const double whole = std::floor(kept.timeLeft);
        m_display.countdownShown(whole == kept.timeLeft
                                     ? TimeText::format(whole, QLocale::system())
                                     : QString::number(static_cast<qint64>(whole) + 1));
    }
    m_display.tickingChanged(true);
    // After a word the status was the computer's; before one, the start's.
    if (kept.words.isEmpty())
        showDailyStatus();
    // The hard level's computer opens; a game kept before its first word
    // still waits for it.
    if (kept.level == Level::Hard && kept.words.isEmpty())
        m_display.openingMoveScheduled(true);
    keepMove();
}
