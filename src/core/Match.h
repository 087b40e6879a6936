#pragma once

#include "DataFile.h"
#include "Dictionary.h"
#include "GameDisplay.h"
#include "GameHint.h"
#include "GameResult.h"
#include "GameReview.h"
#include "GameSnapshot.h"
#include "GameState.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

class FinishPlan;

// What a match needs of the game around it: the dictionary once it is in,
// a word stored for good (words.dat and the table), the weak computer's
// draws, the walk of "Закончить игру" over a large dictionary, and the news
// of its end. The game answers; the match knows no file, no thread and no
// window.
class MatchHost
{
public:
    virtual ~MatchHost() = default;
    // Waits for a walk under way, then for the load.
    virtual Dictionary &dictionary() = 0;
    // The played-out words found elsewhere, from this many words on: the
    // game calls playedOutWords() there and showPlayedOut() with them on
    // settleFinish(); meanwhile the match stands still.
    virtual qsizetype finishInBackgroundFrom() const = 0;
    virtual void walkFinish() = 0;
    virtual bool isFinishing() const = 0;
    virtual void settleFinish() = 0;
    // The dictionary is in: reading it waits for nothing.
    virtual bool hasDictionary() const = 0;
    // `word` written to words.dat and put in the dictionary, or why not.
    virtual DataFile::WriteResult storeWord(const QString &word) = 0;
    virtual float draw() = 0;
    // Told once per game, after the board shows the result.
    virtual void matchEnded(const GameResult &result) = 0;
};

// One game on the board: the player's and the computer's moves, the scores,
// the question about an unknown word, the passes, the countdown's lapses and
// the end, played on the game's state and told through the display.
class Match
{
public:
    // How often the countdown ticks.
    static constexpr std::chrono::milliseconds TickPeriod{100};

    Match(GameDisplay &display, GameState &state, MatchHost &host);

    // The board as a new game finds it: no words, no points.
    void clearBoard();
    bool boardUsed() const { return m_boardUsed; } // a word or a point since clearBoard()
    // The common ending of a start: no word said yet, the game running;
    // `dailyDate` is the day's date of the word of the day, else null;
    // `dailyArchive` an earlier date's word played from the archive.
    void begin(const QDate &dailyDate = {}, bool dailyReplay = false, bool dailyArchive = false);
    void setDaily(const QDate &date, bool replay, bool archive = false)
    {
        m_dailyDate = date;
        m_dailyReplay = replay;
        m_dailyArchive = archive;
    }
    void showMainWord(const QString &text);
    // Plays a cue unless the sound is switched off.
    void playCue(Cue cue);

    void say(const QString &typed);
    void answerYes(const QString &typed);
    void answerNo();
    // The question about a word lapses: its answers are taken away.
    void closeQuestion();
    bool isQuestionOpen() const { return m_questionOpen; }
    bool computerMove();
    void openingMove();
    void pass();
    void finish();
    void countdownTick();
    // "Подсказка": the length and first letter of an open word, one more
    // letter while it stays open; told in the status line. The first hint
    // of a game that could reach the honour board also says, in a box, that
    // it no longer will. Refused, with the Illegal cue, with no game running.
    void hint();
    int hintsTaken() const { return m_hints; }
    // A game still running is left, cut short by `ending`.
    void cutShort(GameEnding ending);
    // The computer's words of "Закончить игру", in the order said, found in
    // `dictionary`; the game itself is left as it is, so that this may run
    // on another thread while the match stands still.
    QStringList playedOutWords(const Dictionary &dictionary);
    // Those words said, shown and the game ended.
    void showPlayedOut(const QStringList &words);

    // The running game as it stands, to be kept between moves.
    GameSnapshot snapshot() const;
    // A kept game on the board again as it stood: its settings, main word,
    // words with their speakers, scores, start and time left, running.
    void resume(const GameSnapshot &kept);
    // Changes with every word said and every start: a keeper keeps the game
    // again only when it has.
    quint64 revision() const { return m_revision; }

    const QDate &dailyDate() const { return m_dailyDate; }
    bool dailyReplay() const { return m_dailyReplay; }
    bool dailyArchive() const { return m_dailyArchive; }
    bool reviewStarted() const { return m_reviewStarted; }
    GameReview review(const Dictionary &dictionary) const;

private:
    // Tests and benchmarks plant what no start makes (tests/support).
    friend struct GamePlanting;

    GameDisplay &m_display;
    GameState &m_state;
    MatchHost &m_host;

    bool m_boardUsed = false;
    // Yes and No are on offer for the word last said.
    bool m_questionOpen = false;
    QDateTime m_startedAt;
    // What the review needs beyond the state: the main word of the game (the
    // banner shows the result once it is over) and who said each word.
    bool m_reviewStarted = false;
    QString m_reviewMainWord;
    QList<SaidWord> m_said;
    QDate m_dailyDate;
    bool m_dailyReplay = false;
    bool m_dailyArchive = false;
    // The hints of the game running: the last one shown and how many told
    // something new.
    GameHint m_hint;
    int m_hints = 0;
    quint64 m_revision = 0;

    void said(const QString &word, Speaker speaker);
    // The computer's word of one move (its attempts and their draws), from
    // the dictionary or, while a game is played out, from `plan`.
    QString computerWord(const Dictionary &dictionary, FinishPlan *plan);
    void scorePlayerWord(const QString &word);
    // The end of a game by a pass the computer could not answer, after the
    // passes of "Закончить игру" or not.
    void endGame(GameEnding ending);
    // The result of the game running now, ended by `ending` at this moment.
    GameResult resultOf(GameEnding ending) const;
};
