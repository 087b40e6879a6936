#include "Game.h"

#include "DataFile.h"
#include "LetterFit.h"
#include "Rounding.h"
#include "TimeText.h"
#include "TypedWord.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

const QString kWordsFile = QStringLiteral("words.dat");
const QString kMainWordsFile = QStringLiteral("mwords.dat");

const QString kYourMove = QStringLiteral("Ваш ход...");

// "Очки: " and the score in sign-or-blank form: a blank or a minus, then the digits.
QString scoreText(int score)
{
    const qint64 value = score;
    return QStringLiteral("Очки: ") + (value < 0 ? u'-' : u' ') +
           QString::number(value < 0 ? -value : value);
}

} // namespace

Game::Game(GameDisplay &display, QString folder)
    : m_display(display)
    , m_folder(std::move(folder))
{}

QString Game::filePath(const QString &fileName) const
{
    return QDir(m_folder).filePath(fileName);
}

QString Game::countsCachePath() const
{
    return CountsCache::pathFor(m_folder);
}

Dictionary::LoadResult Game::load()
{
    m_state.soundOn = true;
    const Dictionary::LoadResult result = m_dictionary.load(filePath(kWordsFile));
    m_counts.clear();
    m_trie.reset();
    m_cacheTried = false;
    m_writtenKey.reset();
    m_lastEntries.clear();
    m_state.gameOn = false;
    return result;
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
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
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
    if (m_dictionary.contains(word)) {
        if (m_state.timeLimit != 0)
            m_state.timeLeft = m_state.timeLimit;
        scorePlayerWord(word);
        m_display.wordBoxCleared();
        computerMove();
        return;
    }
    m_display.questionOpen(true);
    m_display.statusShown(StatusKind::Question, QStringLiteral("Не знаю такого слова. Записать?"));
    playCue(Cue::Illegal);
}

void Game::answerYes(const QString &typed)
{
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
    const DataFile::WriteResult written = Dictionary::appendToFile(filePath(kWordsFile), word);
    if (!written.ok) {
        // Nothing is scored that was not stored; the player may try again.
        m_display.message(written.error);
        return;
    }
    scorePlayerWord(word);
    m_dictionary.addToTable(word);
    countAddedWord(word);
    m_display.reviewChanged();
    m_display.wordBoxCleared();
    m_display.questionOpen(false);
    computerMove();
}

void Game::answerNo()
{
    m_display.wordBoxCleared();
    m_display.questionOpen(false);
}

// ---------------------------------------------------------------------------
// The computer's move

bool Game::computerMove()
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
        const QString word = m_dictionary.findLongestUnsaid(mainWord, cap, m_state.usedWords);
        if (word.isEmpty())
            continue;
        said(word, Speaker::Computer);
        m_state.computerScore += static_cast<int>(word.size());
        m_display.scoreShown(Side::Computer, scoreText(m_state.computerScore));
        m_display.wordAdded(Side::Computer, word);
        m_display.statusShown(StatusKind::YourMove, kYourMove);
        m_display.reviewChanged();
        return true;
    }
    m_display.statusShown(StatusKind::GaveUp, QStringLiteral("Сдаюсь!!!"));
    return false;
}

void Game::openingMove()
{
    computerMove();
    m_display.openingMoveScheduled(false);
}

// ---------------------------------------------------------------------------
// Passing and the end of a game

void Game::pass()
{
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    if (computerMove())
        return;
    endGame();
}

void Game::finish()
{
    if (!m_state.gameOn) {
        playCue(Cue::Illegal);
        return;
    }
    // The computer's delayed first move is one of the words played out here;
    // left armed, it would tick after the end and overwrite the result.
    m_display.openingMoveScheduled(false);
    // One pass after another, none waiting for the window: each has the
    // computer say one word, until a pass finds none and ends the game.
    while (computerMove()) {
    }
    endGame();
}

void Game::endGame()
{
    const QString mainWord = m_state.mainWord;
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
    if (m_recordStep)
        m_recordStep(m_state.level, m_state.playerScore - m_state.computerScore, mainWord);
}

// ---------------------------------------------------------------------------
// The move countdown

void Game::countdownTick()
{
    if (!(m_state.timeLimit > 0) || !m_state.gameOn)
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

void Game::beginNewGame()
{
    m_display.countdownHidden();
    m_display.tickingChanged(false);
}

void Game::resetNewGameSettings()
{
    const bool wasOn = m_state.gameOn;
    m_state.gameOn = false;
    if (wasOn)
        m_display.reviewChanged(); // a game left for a new one is over
    m_display.countdownHidden();
    m_display.tickingChanged(false);
    m_state.timeLimit = 0;
    m_state.timeLeft = 0;
    m_state.strength = Strength::Strong;
    m_state.level = Level::Easy;
}

void Game::clearBoard()
{
    m_state.playerScore = 0;
    m_state.computerScore = 0;
    m_display.scoreShown(Side::Player, QStringLiteral("Очки: 0"));
    m_display.scoreShown(Side::Computer, QStringLiteral("Очки: 0"));
    m_display.listsCleared();
    m_display.statusShown(StatusKind::YourMove, kYourMove);
}

StartOutcome Game::start(const NewGameSettings &settings)
{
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
        started = startEasy(settings.mainWord);
        break;
    case Level::Medium:
        started = startMedium();
        break;
    case Level::Hard:
        started = startHard();
        break;
    }
    if (!started)
        return StartOutcome::Refused;

    m_state.usedWords.clear();
    m_state.gameOn = true;
    m_reviewStarted = true;
    m_reviewMainWord = m_state.mainWord;
    m_said.clear();
    m_display.reviewChanged();
    return StartOutcome::Started;
}

bool Game::startEasy(const QString &inputWord)
{
    const QString word = TypedWord::dictionaryForm(inputWord);
    if (word.size() < 4) {
        m_display.message(QStringLiteral("Слишком маленькое слово!"));
        return false;
    }
    // A main word is a word: it fits the dictionary's longest, and holds
    // nothing that is no letter at all (a pasted NUL, a tab, a line end).
    if (word.size() > Dictionary::MaxLength) {
        m_display.message(QStringLiteral("Слишком длинное слово! В главном слове может быть не "
                                         "больше %1 букв.")
                              .arg(Dictionary::MaxLength));
        return false;
    }
    for (const QChar c : word) {
        if (c.category() == QChar::Other_Control) {
            m_display.message(QStringLiteral(
                "В главном слове есть управляющий символ, а не буква: уберите его."));
            return false;
        }
    }
    const QString path = filePath(kMainWordsFile);
    const DataFile::ReadResult read = DataFile::readItems(path);
    // A missing file simply holds no words yet; one that is there but cannot
    // be read must not be appended to blindly.
    if (!read.ok && QFile::exists(path)) {
        m_display.message(read.error);
        return false;
    }
    if (!read.items.contains(word)) {
        // Written as a line, the word has to read back as exactly itself, or
        // it would never be found again and would spoil the list.
        if (!DataFile::canHoldItem(word)) {
            m_display.message(
                QStringLiteral("Это слово нельзя записать в список главных слов: уберите знаки "
                               "препинания, кавычки, пробелы в начале и в конце и буквы не из "
                               "русского и латинского алфавитов."));
            return false;
        }
        const bool add = m_display.question(
            QStringLiteral("Добавить это слово в базу данных новых слов? Проверьте правильность "
                           "ввода и отсутствие знаков препинания."),
            QStringLiteral("Добавление слова"));
        if (!add)
            return false;
        const DataFile::WriteResult written = DataFile::appendLine(path, word);
        if (!written.ok) {
            m_display.message(written.error);
            return false;
        }
        // The new main word's score, ready for the next hard start.
        if (!m_counts.isEmpty() && !m_counts.count(word))
            m_counts.set(word, m_dictionary.countFits(word));
    }
    playCue(Cue::NewGame);
    m_display.tickingChanged(true);
    showMainWord(word.toUpper());
    return true;
}

QStringList Game::readMainWords()
{
    const QString path = filePath(kMainWordsFile);
    const DataFile::ReadResult read = DataFile::readItems(path);
    if (!read.ok && QFile::exists(path)) {
        m_display.message(read.error);
        return {};
    }
    // An empty item (a blank line) is no main word.
    QStringList entries;
    for (const QString &item : read.items) {
        if (!item.isEmpty())
            entries.append(item);
    }
    if (entries.isEmpty()) {
        m_display.message(QStringLiteral(
            "Файл mwords.dat не найден или пуст: главное слово выбрать не из чего."));
    }
    return entries;
}

bool Game::startMedium()
{
    playCue(Cue::NewGame);
    const QStringList entries = readMainWords();
    if (entries.isEmpty())
        return false;
    const qsizetype count = entries.size();

    const int msecs = m_clock ? m_clock() : QTime::currentTime().msecsSinceStartOfDay();
    m_random.seed(static_cast<float>(msecs / 1000));

    const float r = draw();
    const float span = static_cast<float>(count - 1);
    const float product = r * span;
    const float position = product + 1.0f;
    // Single-precision rounding can reach past the last entry of a huge list.
    const qsizetype index =
        std::clamp<qsizetype>(static_cast<qsizetype>(roundHalfEven(position)), 1, count);

    m_display.tickingChanged(true);
    showMainWord(entries.at(index - 1).toUpper());
    return true;
}

bool Game::startHard()
{
    playCue(Cue::NewGame);
    const QStringList entries = readMainWords();
    if (entries.isEmpty())
        return false;

    scoreEntries(entries);
    const qsizetype best = m_counts.choose(entries);
    showMainWord(entries.at(best).toUpper());
    m_display.tickingChanged(true);
    m_display.openingMoveScheduled(true);
    return true;
}

void Game::scoreEntries(const QStringList &entries)
{
    QStringList missing = m_counts.missing(entries);
    if (!missing.isEmpty() && !m_cacheTried) {
        m_cacheTried = true;
        const CountsCache::Key key{m_dictionary.contentKey(), CountsCache::entriesKey(entries)};
        if (const auto counts = CountsCache::read(countsCachePath(), key, entries.size())) {
            for (qsizetype i = 0; i < entries.size(); ++i)
                m_counts.set(entries.at(i), counts->at(static_cast<std::size_t>(i)));
            m_writtenKey = key;
            missing.clear();
        }
    }
    // A few new entries are quicker walked than a trie is built.
    constexpr qsizetype kFewEntries = 8;
    if (missing.size() > kFewEntries && !m_trie)
        m_trie.emplace(m_dictionary.makeTrie());
    for (const QString &entry : missing)
        m_counts.set(entry, m_trie ? m_trie->countFits(entry) : m_dictionary.countFits(entry));
    m_lastEntries = entries;
    writeCache(entries);
}

void Game::writeCache(const QStringList &entries)
{
    const CountsCache::Key key{m_dictionary.contentKey(), CountsCache::entriesKey(entries)};
    if (m_writtenKey == key)
        return;
    std::vector<qint64> counts;
    counts.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString &entry : entries)
        counts.push_back(m_counts.count(entry).value_or(0));
    // Without the file the next run only counts again.
    if (CountsCache::write(countsCachePath(), key, counts))
        m_writtenKey = key;
}

void Game::countAddedWord(const QString &word)
{
    m_trie.reset();
    if (m_counts.isEmpty())
        return;
    m_counts.addWord(word);
    if (!m_lastEntries.isEmpty() && m_counts.missing(m_lastEntries).isEmpty())
        writeCache(m_lastEntries);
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
    if (m_reviewStarted)
        return true;
    playCue(Cue::Illegal);
    return false;
}

void Game::forgetWord(const QString &word)
{
    const qsizetype removed = m_dictionary.removeFromTable(word);
    if (removed == 0)
        return;
    // The hard level's scores follow the dictionary down as they follow it up.
    m_trie.reset();
    if (!m_counts.isEmpty()) {
        m_counts.removeWord(word, removed);
        if (!m_lastEntries.isEmpty() && m_counts.missing(m_lastEntries).isEmpty())
            writeCache(m_lastEntries);
    }
    m_display.reviewChanged();
}
