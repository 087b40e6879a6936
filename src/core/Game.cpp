#include "Game.h"

#include "BackgroundJob.h"
#include "CountsCache.h"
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
const QString kGaveUp = QStringLiteral("Сдаюсь!!!");

// "Очки: " and the score in sign-or-blank form: a blank or a minus, then the digits.
QString scoreText(int score)
{
    const qint64 value = score;
    return QStringLiteral("Очки: ") + (value < 0 ? u'-' : u' ') +
           QString::number(value < 0 ? -value : value);
}

} // namespace

Game::Game(GameDisplay &display, GameFolders folders)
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
    // A removal under way is let finish (its work never looks at the cancel
    // flag): the file is replaced whole, as the player asked.
    m_removalJob.reset();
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
    m_loadResult = m_dictionary.load([this](const auto &each) { return m_files->readWords(each); },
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
                [files](const auto &each) { return files->readWords(each); }, DataFiles::Words);
            loaded.snapshot = loaded.dictionary;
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
    m_hardLevel->startCounting(std::move(loaded.snapshot));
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
    if (m_removalJob && m_removalJob->isReady() && !m_loadJob) {
        OwnWordRemoval finished = m_removalJob->take();
        // Still marked as running while the word is forgotten, so that the
        // windows told of it meanwhile wait for the removal's own news.
        if (finished.result.ok && finished.file == OwnFile::Words)
            forgetWord(finished.word);
        m_removalJob.reset();
        m_removalWord.clear();
        progress.removal = std::move(finished);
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
            beginPlay();
            progress.startFinished = true;
            break;
        }
    }
    return progress;
}

void Game::playCue(Cue cue)
{
    if (!m_state.soundOn)
        return;
    m_display.playCue(cue);
}

void Game::toggleSound()
{
    m_state.soundOn = !m_state.soundOn;
}

float Game::draw()
{
    return m_draw ? m_draw() : m_random.next();
}

void Game::showMainWord(const QString &text)
{
    m_state.mainWord = text;
    m_display.mainWordShown(text);
}

void Game::said(const QString &word, Speaker speaker)
{
    m_boardUsed = true;
    m_state.usedWords.append(word);
    m_said.append({word, speaker});
}

void Game::scorePlayerWord(const QString &word)
{
    said(word, Speaker::Player);
    m_display.wordAdded(Side::Player, word);
    m_state.playerScore += static_cast<int>(word.size());
    m_display.scoreShown(Side::Player, scoreText(m_state.playerScore));
    m_display.reviewChanged();
}

// ---------------------------------------------------------------------------
// The player's move

void Game::say(const QString &typed)
{
    settleFinish();
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    // Whatever this word brings, the question was about the word before it.
    closeQuestion();
    const QString word = TypedWord::dictionaryForm(typed);
    if (word.size() < 2) {
        playCue(Cue::Illegal);
        m_display.wordBoxCleared();
        return;
    }
    if (!LetterFit::fits(m_state.mainWord, word)) {
        m_display.statusShown(StatusKind::Refused, QStringLiteral("Это слово не подходит"));
        playCue(Cue::Illegal);
        return;
    }
    if (m_state.usedWords.contains(word)) {
        m_display.statusShown(StatusKind::Refused, QStringLiteral("Это слово уже было!"));
        playCue(Cue::Illegal);
        return;
    }
    // A text longer than any bucket (only a main word of 31+ letters lets one
    // through) is never found and goes to the question, which then refuses it.
    ensureLoaded();
    if (m_dictionary.contains(word)) {
        if (m_state.timeLimit != 0)
            m_state.timeLeft = m_state.timeLimit;
        scorePlayerWord(word);
        m_display.wordBoxCleared();
        computerMove();
        return;
    }
    m_questionOpen = true;
    m_display.questionOpen(true);
    m_display.statusShown(StatusKind::Question, QStringLiteral("Не знаю такого слова. Записать?"));
    playCue(Cue::Illegal);
}

void Game::answerYes(const QString &typed)
{
    settleFinish();
    // Only the word last said is asked about, and only while its game runs:
    // hidden buttons are no guard for a caller of the core.
    if (!m_state.gameOn || !m_questionOpen) {
        playCue(Cue::Illegal);
        return;
    }
    // Before the file grows: a load still reading it would take the new word
    // as well as the table step below.
    ensureLoaded();
    const QString word = TypedWord::dictionaryForm(typed);
    // The word must read back from words.dat as itself, or the next start
    // would load something else (or nothing) in its place. The question stays
    // open so that the player can correct the word or answer No.
    if (!Dictionary::isStorableLength(word.size()) || !DataFile::canHoldItem(word)) {
        m_display.statusShown(StatusKind::Refused,
                              QStringLiteral("Такое слово нельзя записать в словарь"));
        playCue(Cue::Illegal);
        return;
    }
    const DataFile::WriteResult written = m_files->appendWord(word, m_dictionary.fileEncoding());
    if (!written.ok) {
        // Nothing is scored that was not stored; the player may try again.
        m_display.message(written.error);
        return;
    }
    scorePlayerWord(word);
    m_dictionary.addToTable(word);
    countChangedWord(word, 1);
    m_display.reviewChanged();
    m_display.wordBoxCleared();
    m_questionOpen = false;
    m_display.questionOpen(false);
    computerMove();
}

void Game::answerNo()
{
    // A No during the walk of "Закончить игру" ends the game first, and then
    // only takes the question away.
    const bool walked = isFinishing();
    settleFinish();
    if (!walked && (!m_state.gameOn || !m_questionOpen)) {
        playCue(Cue::Illegal);
        return;
    }
    m_display.wordBoxCleared();
    m_questionOpen = false;
    m_display.questionOpen(false);
}

void Game::closeQuestion()
{
    if (!m_questionOpen)
        return;
    m_questionOpen = false;
    m_display.questionOpen(false);
}

// ---------------------------------------------------------------------------
// The computer's move

bool Game::computerMove()
{
    ensureLoaded();
    const QString word = computerWord(nullptr);
    if (word.isEmpty()) {
        m_display.statusShown(StatusKind::GaveUp, kGaveUp);
        return false;
    }
    said(word, Speaker::Computer);
    m_state.computerScore += static_cast<int>(word.size());
    m_display.scoreShown(Side::Computer, scoreText(m_state.computerScore));
    m_display.wordAdded(Side::Computer, word);
    m_display.statusShown(StatusKind::YourMove, kYourMove);
    m_display.reviewChanged();
    return true;
}

QString Game::computerWord(FinishPlan *plan)
{
    const QString &mainWord = m_state.mainWord;
    const qsizetype length = mainWord.size();
    const bool weak = m_state.strength == Strength::Weak;
    const int attempts = weak ? 5 : 1;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        int cap = 0;
        if (weak) {
            const double third = std::trunc(static_cast<double>(length) / 3.0);
            const double r = draw();
            // Lengths above the longest bucket hold nothing, so clamping
            // before the conversion changes no result and cannot overflow.
            cap = static_cast<int>(
                std::min(roundHalfEven(r * third + 2.0), double(Dictionary::MaxLength)));
        } else {
            cap = static_cast<int>(std::min<qsizetype>(length, Dictionary::MaxLength));
        }
        QString word = plan ? plan->take(cap)
                            : m_dictionary.findLongestUnsaid(mainWord, cap, m_state.usedWords);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

void Game::openingMove()
{
    settleFinish();
    computerMove();
    m_display.openingMoveScheduled(false);
}

// ---------------------------------------------------------------------------
// Passing and the end of a game

void Game::pass()
{
    settleFinish();
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    // The move has passed to the computer: the word asked about is given up.
    closeQuestion();
    if (computerMove())
        return;
    endGame(GameEnding::ComputerOutOfWords);
}

void Game::finish()
{
    settleFinish();
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    // The computer's delayed first move is one of the words played out here;
    // left armed, it would tick after the end and overwrite the result.
    m_display.openingMoveScheduled(false);
    ensureLoaded();
    if (m_dictionary.totalCount() < m_finishInBackgroundFrom) {
        showPlayedOut(playedOutWords());
        return;
    }
    // A large dictionary is walked on a thread of its own. The game stands
    // still meanwhile: whatever else it is asked waits for the walk
    // (settleFinish), but the countdown, which is ignored. So the walk may
    // read the game and make the weak computer's draws.
    m_display.statusShown(StatusKind::Finishing, QStringLiteral("Заканчиваю игру..."));
    m_finishJob = std::make_unique<BackgroundJob<QStringList>>(
        [this] {
            JobLatch::pass(JobLatch::Work::Finish);
            return playedOutWords();
        },
        m_progressed);
}

void Game::settleFinish()
{
    if (!m_finishJob)
        return;
    const QStringList words = m_finishJob->take();
    m_finishJob.reset();
    showPlayedOut(words);
}

QStringList Game::playedOutWords()
{
    // One pass after another, none waiting for the window: each has the
    // computer say one word, until a pass finds none.
    FinishPlan plan(m_dictionary.fittingWords(m_state.mainWord), m_state.usedWords);
    QStringList words;
    for (QString word = computerWord(&plan); !word.isEmpty(); word = computerWord(&plan))
        words.append(word);
    return words;
}

void Game::showPlayedOut(const QStringList &words)
{
    // The board is shown once, as the last pass would leave it.
    m_state.usedWords.reserve(m_state.usedWords.count() + words.size());
    m_said.reserve(m_said.size() + words.size());
    for (const QString &word : words) {
        said(word, Speaker::Computer);
        m_state.computerScore += static_cast<int>(word.size());
    }
    if (!words.isEmpty()) {
        m_display.scoreShown(Side::Computer, scoreText(m_state.computerScore));
        m_display.wordsAdded(Side::Computer, words);
    }
    m_display.statusShown(StatusKind::GaveUp, kGaveUp);
    endGame(GameEnding::Finished);
}

void Game::addGameEndListener(GameEndListener *listener)
{
    m_endListeners.push_back(listener);
}

GameResult Game::resultOf(GameEnding ending) const
{
    GameResult result;
    result.level = m_state.level;
    result.strength = m_state.strength;
    result.timeLimit = m_state.timeLimit;
    result.mainWord = m_state.mainWord;
    result.words = m_said;
    result.playerScore = m_state.playerScore;
    result.computerScore = m_state.computerScore;
    result.ending = ending;
    result.startedAt = m_startedAt;
    result.endedAt = QDateTime::currentDateTime();
    result.dailyDate = m_dailyDate;
    result.dailyReplay = m_dailyReplay;
    return result;
}

void Game::tellGameEnded(const GameResult &result)
{
    for (GameEndListener *listener : m_endListeners)
        listener->gameEnded(result);
}

void Game::cutShort(GameEnding ending)
{
    settleFinish();
    if (!m_state.gameOn)
        return;
    const GameResult result = resultOf(ending);
    m_state.gameOn = false;
    m_display.reviewChanged(); // a game left is over
    tellGameEnded(result);
}

void Game::endGame(GameEnding ending)
{
    const GameResult result = resultOf(ending);
    closeQuestion();
    m_display.statusShown(StatusKind::GameOver, QStringLiteral("ИГРА ОКОНЧЕНА!"));
    if (m_state.playerScore > m_state.computerScore) {
        playCue(Cue::Win);
        showMainWord(QStringLiteral("ПОБЕДИЛИ ВЫ!"));
    } else if (m_state.playerScore == m_state.computerScore) {
        playCue(Cue::Win);
        showMainWord(QStringLiteral("НИЧЬЯ"));
    } else {
        playCue(Cue::Lose);
        showMainWord(QStringLiteral("ПОБЕДИЛ КОМПЬЮТЕР!"));
    }
    m_display.countdownHidden();
    m_display.tickingChanged(false);
    m_state.timeLimit = 0;
    m_state.timeLeft = 0;
    m_state.gameOn = false;
    m_display.reviewChanged();
    tellGameEnded(result);
}

// ---------------------------------------------------------------------------
// The move countdown

void Game::countdownTick()
{
    if (!(m_state.timeLimit > 0) || !m_state.gameOn || m_finishJob)
        return;
    // Whole seconds in 64 bits: the limit is capped far below their range.
    const auto previous = static_cast<qint64>(std::floor(m_state.timeLeft));
    m_state.timeLeft = m_state.timeLeft - std::chrono::duration<double>(TickPeriod).count();
    if (m_state.timeLeft < 0) {
        playCue(Cue::Rewind);
        pass();
        m_state.timeLeft = m_state.timeLimit;
    }
    const double floored = std::floor(m_state.timeLeft);
    if (static_cast<qint64>(floored) == previous || floored == m_state.timeLeft)
        return;
    playCue(Cue::Time);
    m_display.countdownShown(QString::number(static_cast<qint64>(floored) + 1));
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
    closeQuestion(); // the game it was asked in is over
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
    clearBoard();
}

void Game::clearBoard()
{
    m_boardUsed = false;
    m_state.playerScore = 0;
    m_state.computerScore = 0;
    m_display.scoreShown(Side::Player, QStringLiteral("Очки: 0"));
    m_display.scoreShown(Side::Computer, QStringLiteral("Очки: 0"));
    m_display.listsCleared();
    m_display.statusShown(StatusKind::YourMove, kYourMove);
}

void Game::newGameCancelled()
{
    // A hard start still making its scores goes on without the dialog.
    if (m_state.gameOn || m_waitingStart)
        return;
    m_display.statusShown(StatusKind::Invitation, QStringLiteral("Нажмите кнопку \"Новая игра\""));
}

StartOutcome Game::start(const NewGameSettings &settings)
{
    settleFinish();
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
    if (m_boardUsed)
        clearBoard();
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
        switch (startEasy(settings.mainWord)) {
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
        started = settings.dailyDate.isValid() ? beginDaily(settings.mainWord) : startMedium();
        break;
    case Level::Hard:
        started = startHard();
        if (m_waitingStart) {
            m_dailyDate = {};
            m_dailyReplay = false;
            return StartOutcome::Waiting;
        }
        break;
    }
    if (!started)
        return StartOutcome::Refused;
    // The game that runs now is the one a day's date belongs to, or none.
    const bool daily = settings.level == Level::Medium && settings.dailyDate.isValid();
    m_dailyDate = daily ? settings.dailyDate : QDate();
    m_dailyReplay = daily && settings.dailyReplay;

    beginPlay();
    if (m_dailyDate.isValid()) {
        const QString date = m_dailyDate.toString(QStringLiteral("dd.MM.yyyy"));
        m_display.statusShown(StatusKind::YourMove,
                              m_dailyReplay
                                  ? QStringLiteral("Повтор слова дня %1. Ваш ход...").arg(date)
                                  : QStringLiteral("Слово дня %1. Ваш ход...").arg(date));
    }
    return StartOutcome::Started;
}

void Game::beginPlay()
{
    m_state.usedWords.clear();
    closeQuestion();
    m_state.gameOn = true;
    m_startedAt = QDateTime::currentDateTime();
    m_reviewStarted = true;
    m_reviewMainWord = m_state.mainWord;
    m_said.clear();
    m_display.reviewChanged();
}

Game::EasyStart Game::startEasy(const QString &inputWord)
{
    const MainWordDecision decision = TypedMainWord::decide(inputWord, m_files->readMainWords());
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
    const DataFile::WriteResult written = m_files->appendMainWord(word);
    if (!written.ok) {
        m_display.message(written.error);
        return StartOutcome::Refused;
    }
    // Counted for the next hard start; a load still reading counts it anyway.
    if (!m_loadJob)
        m_hardLevel->mainWordAdded(m_dictionary, word);
    beginEasy(word);
    beginPlay();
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
    m_display.message(
        QStringLiteral("Файл mwords.dat не найден или пуст: главное слово выбрать не из чего."));
}

bool Game::startMedium()
{
    playCue(Cue::NewGame);
    QByteArray bytes;
    if (!readMainWordsBytes(bytes))
        return false;
    MainWordsRead read;
    read.bytes = bytes;
    const QStringList entries = read.entries();
    if (entries.isEmpty()) {
        tellNoMainWords();
        return false;
    }
    const int msecs = m_clock ? m_clock() : QTime::currentTime().msecsSinceStartOfDay();
    m_random.seed(DrawnMainWord::seedOf(msecs));
    const QString word = DrawnMainWord::pick(entries, draw());
    m_display.tickingChanged(true);
    showMainWord(word.toUpper());
    return true;
}

StartOutcome Game::startDaily(const QDate &date, const DailyLedger &ledger)
{
    const DailyMainWord::Decision decision =
        DailyMainWord::decide(date, m_files->readDeliveredMainWords(), ledger);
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
    return start(settings);
}

bool Game::beginDaily(const QString &word)
{
    // startDaily() chooses the day's word, and tells the player when there is none.
    if (word.isEmpty())
        return false;
    playCue(Cue::NewGame);
    m_display.tickingChanged(true);
    showMainWord(word.toUpper());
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
    if (!m_reviewStarted)
        return {};
    return GameReview::build(m_dictionary, m_reviewMainWord, m_said, !m_state.gameOn);
}

bool Game::openReview()
{
    // The review reads the dictionary, which a game may start without.
    ensureLoaded();
    if (m_reviewStarted)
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

QString Game::ownWordsStamp(OwnFile file) const
{
    return m_files->stamp(file);
}

OwnWords::ListResult Game::ownWords(OwnFile file) const
{
    return m_files->ownWords(file);
}

OwnWords::RemoveResult Game::removeOwnWord(OwnFile file, const QString &word)
{
    OwnWords::RemoveResult removed = m_files->removeOwnWord(file, word);
    if (removed.ok && file == OwnFile::Words)
        forgetWord(word);
    return removed;
}

std::optional<OwnWords::RemoveResult> Game::beginOwnWordRemoval(OwnFile file, const QString &word)
{
    if (m_files->readOnly())
        return OwnWords::RemoveResult{false, 0, GameFiles::readOnlyRefusal(file).error};
    if (m_removalJob)
        return OwnWords::RemoveResult{
            false, 0,
            QStringLiteral("Слово «%1» ещё удаляется; удалить следующее можно, когда оно будет "
                           "удалено.")
                .arg(m_removalWord)};
    m_removalFile = file;
    m_removalWord = word;
    m_removalJob = std::make_unique<BackgroundJob<OwnWordRemoval>>(
        [file, word, files = m_files.get()] {
            JobLatch::pass(JobLatch::Work::Removal);
            OwnWordRemoval done{file, word, files->removeOwnWord(file, word), {}};
            if (done.result.ok)
                done.remaining = files->ownWords(file);
            return done;
        },
        m_progressed);
    return std::nullopt;
}

QString Game::wordBeingRemoved(OwnFile file) const
{
    return m_removalJob && m_removalFile == file ? m_removalWord : QString();
}
