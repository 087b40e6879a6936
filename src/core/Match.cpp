#include "Match.h"

#include "DataFile.h"
#include "FinishPlan.h"
#include "GameRank.h"
#include "LetterFit.h"
#include "Rounding.h"
#include "TypedWord.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kYourMove = QStringLiteral("Ваш ход...");
const QString kGaveUp = QStringLiteral("Сдаюсь!!!");

// "Очки: " and the score in sign-or-blank form: a blank or a minus, then the digits.
QString scoreText(int score)
{
    const qint64 value = score;
    return QStringLiteral("Очки: ") + (value < 0 ? u'-' : u' ') +
           QString::number(value < 0 ? -value : value);
}

} // namespace

Match::Match(GameDisplay &display, GameState &state, MatchHost &host)
    : m_display(display)
    , m_state(state)
    , m_host(host)
{}

void Match::playCue(Cue cue)
{
    if (!m_state.soundOn)
        return;
    m_display.playCue(cue);
}

void Match::showMainWord(const QString &text)
{
    m_state.banner = text;
    m_display.mainWordShown(text);
}

void Match::said(const QString &word, Speaker speaker)
{
    m_boardUsed = true;
    ++m_revision;
    m_state.usedWords.append(word);
    m_said.append({word, speaker});
}

void Match::scorePlayerWord(const QString &word)
{
    said(word, Speaker::Player);
    m_display.wordAdded(Side::Player, word);
    m_state.playerScore += static_cast<int>(word.size());
    m_display.scoreShown(Side::Player, scoreText(m_state.playerScore));
    m_display.reviewChanged();
}

void Match::say(const QString &typed)
{
    m_host.settleFinish();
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
    if (!LetterFit::fits(m_state.banner, word)) {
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
    if (m_host.dictionary().contains(word)) {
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

void Match::answerYes(const QString &typed)
{
    m_host.settleFinish();
    // Only the word last said is asked about, and only while its game runs:
    // hidden buttons are no guard for a caller of the core.
    if (!m_state.gameOn || !m_questionOpen) {
        playCue(Cue::Illegal);
        return;
    }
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
    const DataFile::WriteResult written = m_host.storeWord(word);
    if (!written.ok) {
        // Nothing is scored that was not stored; the player may try again.
        m_display.message(written.error);
        return;
    }
    scorePlayerWord(word);
    m_display.wordBoxCleared();
    m_questionOpen = false;
    m_display.questionOpen(false);
    computerMove();
}

void Match::answerNo()
{
    // A No during the walk of "Закончить игру" ends the game first, and then
    // only takes the question away.
    const bool walked = m_host.isFinishing();
    m_host.settleFinish();
    if (!walked && (!m_state.gameOn || !m_questionOpen)) {
        playCue(Cue::Illegal);
        return;
    }
    m_display.wordBoxCleared();
    m_questionOpen = false;
    m_display.questionOpen(false);
}

void Match::closeQuestion()
{
    if (!m_questionOpen)
        return;
    m_questionOpen = false;
    m_display.questionOpen(false);
}

bool Match::computerMove()
{
    const QString word = computerWord(m_host.dictionary(), nullptr);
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

QString Match::computerWord(const Dictionary &dictionary, FinishPlan *plan)
{
    const QString &mainWord = m_state.banner;
    const qsizetype length = mainWord.size();
    const bool weak = m_state.strength == Strength::Weak;
    const int attempts = weak ? 5 : 1;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        int cap = 0;
        if (weak) {
            const double third = std::trunc(static_cast<double>(length) / 3.0);
            const double r = m_host.draw();
            // Lengths above the longest bucket hold nothing, so clamping
            // before the conversion changes no result and cannot overflow.
            cap = static_cast<int>(
                std::min(roundHalfEven(r * third + 2.0), double(Dictionary::MaxLength)));
        } else {
            cap = static_cast<int>(std::min<qsizetype>(length, Dictionary::MaxLength));
        }
        QString word =
            plan ? plan->take(cap) : dictionary.findLongestUnsaid(mainWord, cap, m_state.usedWords);
        if (!word.isEmpty())
            return word;
    }
    return {};
}

void Match::openingMove()
{
    m_host.settleFinish();
    computerMove();
    m_display.openingMoveScheduled(false);
}

void Match::pass()
{
    m_host.settleFinish();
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

void Match::finish()
{
    m_host.settleFinish();
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    // The computer's delayed first move is one of the words played out here;
    // left armed, it would tick after the end and overwrite the result.
    m_display.openingMoveScheduled(false);
    const Dictionary &dictionary = m_host.dictionary();
    if (dictionary.totalCount() < m_host.finishInBackgroundFrom()) {
        showPlayedOut(playedOutWords(dictionary));
        return;
    }
    // A large dictionary is walked elsewhere (MatchHost::walkFinish); the
    // match stands still until it is settled.
    m_display.statusShown(StatusKind::Finishing, QStringLiteral("Заканчиваю игру..."));
    m_host.walkFinish();
}

QStringList Match::playedOutWords(const Dictionary &dictionary)
{
    // One pass after another, none waiting for the window: each has the
    // computer say one word, until a pass finds none.
    FinishPlan plan(dictionary.fittingWords(m_state.banner), m_state.usedWords);
    QStringList words;
    for (QString word = computerWord(dictionary, &plan); !word.isEmpty();
         word = computerWord(dictionary, &plan))
        words.append(word);
    return words;
}

void Match::showPlayedOut(const QStringList &words)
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

GameResult Match::resultOf(GameEnding ending) const
{
    GameResult result;
    result.level = m_state.level;
    result.strength = m_state.strength;
    result.timeLimit = m_state.timeLimit;
    result.mainWord = m_state.banner;
    result.words = m_said;
    result.playerScore = m_state.playerScore;
    result.computerScore = m_state.computerScore;
    result.ending = ending;
    result.startedAt = m_startedAt;
    result.endedAt = QDateTime::currentDateTime();
    result.dailyDate = m_dailyDate;
    result.dailyReplay = m_dailyReplay;
    result.dailyArchive = m_dailyArchive;
    result.hints = m_hints;
    // A game left before the dictionary came in is not kept waiting for it.
    if (m_host.hasDictionary()) {
        const GameReview review =
            GameReview::build(m_host.dictionary(), m_reviewMainWord, m_said, true);
        result.possiblePoints = GameRank::possiblePoints(review);
        result.rank = GameRank::indexOf(review);
    }
    return result;
}

void Match::cutShort(GameEnding ending)
{
    m_host.settleFinish();
    if (!m_state.gameOn)
        return;
    const GameResult result = resultOf(ending);
    m_state.gameOn = false;
    m_display.reviewChanged(); // a game left is over
    m_host.matchEnded(result);
}

void Match::endGame(GameEnding ending)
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
    if (result.ranked())
        m_display.rankShown(GameRank::text(result.rank));
    m_display.countdownHidden();
    m_display.tickingChanged(false);
    m_state.timeLimit = 0;
    m_state.timeLeft = 0;
    m_state.gameOn = false;
    m_display.reviewChanged();
    m_host.matchEnded(result);
}

void Match::countdownTick()
{
    if (!(m_state.timeLimit > 0) || !m_state.gameOn || m_host.isFinishing())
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

void Match::hint()
{
    m_host.settleFinish();
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    const GameHint next = GameHint::next(review(m_host.dictionary()), m_hint);
    if (next.word.isEmpty()) {
        m_display.statusShown(StatusKind::Refused, next.text());
        return;
    }
    // Asked again with nothing more to tell (all letters but the last shown):
    // the same hint, not another one.
    const bool told = next.word != m_hint.word || next.lettersShown != m_hint.lettersShown;
    m_hint = next;
    m_display.statusShown(StatusKind::Hint, m_hint.text());
    if (!told)
        return;
    ++m_hints;
    ++m_revision; // the count is kept with the game
    if (m_hints == 1 && !m_dailyDate.isValid())
        m_display.message(QStringLiteral("С подсказкой эта игра не попадёт в таблицу рекордов."));
}

void Match::clearBoard()
{
    m_boardUsed = false;
    m_state.playerScore = 0;
    m_state.computerScore = 0;
    m_display.scoreShown(Side::Player, QStringLiteral("Очки: 0"));
    m_display.scoreShown(Side::Computer, QStringLiteral("Очки: 0"));
    m_display.listsCleared();
    m_display.rankShown({});
    m_display.statusShown(StatusKind::YourMove, kYourMove);
}

void Match::begin(const QDate &dailyDate, bool dailyReplay, bool dailyArchive)
{
    m_dailyDate = dailyDate;
    m_dailyReplay = dailyReplay;
    m_dailyArchive = dailyArchive;
    m_state.usedWords.clear();
    closeQuestion();
    m_state.gameOn = true;
    ++m_revision;
    m_startedAt = QDateTime::currentDateTime();
    m_reviewStarted = true;
    m_reviewMainWord = m_state.banner;
    m_said.clear();
    m_hint = {};
    m_hints = 0;
    m_display.reviewChanged();
}

GameReview Match::review(const Dictionary &dictionary) const
{
    if (!m_reviewStarted)
        return {};
    GameReview review = GameReview::build(dictionary, m_reviewMainWord, m_said, !m_state.gameOn);
    review.hints = m_hints;
    return review;
}

GameSnapshot Match::snapshot() const
{
    GameSnapshot kept;
    kept.level = m_state.level;
    kept.strength = m_state.strength;
    kept.timeLimit = m_state.timeLimit;
    kept.timeLeft = std::clamp(m_state.timeLeft, 0.0, m_state.timeLimit);
    kept.mainWord = m_reviewMainWord;
    kept.words = m_said;
    kept.playerScore = m_state.playerScore;
    kept.computerScore = m_state.computerScore;
    kept.startedAt = m_startedAt;
    kept.dailyDate = m_dailyDate;
    kept.dailyReplay = m_dailyReplay;
    kept.archive = m_dailyArchive;
    kept.hints = m_hints;
    return kept;
}

void Match::resume(const GameSnapshot &kept)
{
    clearBoard();
    m_state.level = kept.level;
    m_state.strength = kept.strength;
    m_state.timeLimit = kept.timeLimit;
    m_state.timeLeft = kept.timeLeft;
    showMainWord(kept.mainWord);
    begin(kept.dailyDate, kept.dailyReplay, kept.archive);
    m_startedAt = kept.startedAt;
    QStringList player;
    QStringList computer;
    m_state.usedWords.reserve(kept.words.size());
    for (const SaidWord &w : kept.words) {
        said(w.text, w.speaker);
        (w.speaker == Speaker::Computer ? computer : player).append(w.text);
    }
    m_state.playerScore = kept.playerScore;
    m_state.computerScore = kept.computerScore;
    // The hints taken so far count on; the next one starts afresh.
    m_hints = kept.hints;
    if (!player.isEmpty())
        m_display.wordsAdded(Side::Player, player);
    if (!computer.isEmpty())
        m_display.wordsAdded(Side::Computer, computer);
    // A side with no word yet shows its score as a new game does.
    if (!player.isEmpty())
        m_display.scoreShown(Side::Player, scoreText(m_state.playerScore));
    if (!computer.isEmpty())
        m_display.scoreShown(Side::Computer, scoreText(m_state.computerScore));
    m_display.reviewChanged();
}
