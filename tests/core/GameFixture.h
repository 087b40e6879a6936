#pragma once

#include "DataFile.h"
#include "Game.h"
#include "GamePlanting.h"
#include "RecordingDisplay.h"

#include <QDir>
#include <QFile>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

// A game in a folder of its own: words.dat and mwords.dat written from the
// given texts (Windows-1251, CR LF), the recording display, and every game
// end kept in `results`; the ends that would go to the honour board (those
// not cut short) are also kept in `records` and in the display's log.
struct GameFixture : GameEndListener {
    struct Record {
        int level;
        int margin;
        QString mainWord;
    };

    QTemporaryDir dir;
    RecordingDisplay display;
    std::unique_ptr<Game> game;
    QList<Record> records;
    QList<GameResult> results;
    QQueue<float> draws; // scripted draws, used once setScriptedDraws() ran
    int drawsTaken = 0;

    // Each word of `words` and of `mainWords` on a line of its own.
    explicit GameFixture(const QStringList &words, const QStringList &mainWords = {})
    {
        writeLines(QStringLiteral("words.dat"), words);
        writeLines(QStringLiteral("mwords.dat"), mainWords);
        makeGame();
    }

    struct NoMainWordsFile {};
    GameFixture(const QStringList &words, NoMainWordsFile)
    {
        writeLines(QStringLiteral("words.dat"), words);
        makeGame();
    }

    // An easy game with `mainWord` already started, its recording cleared.
    struct StartedEasy {
        QString mainWord;
    };
    GameFixture(const QStringList &words, const QStringList &mainWords, const StartedEasy &game)
        : GameFixture(words, mainWords)
    {
        startedOk = start(Level::Easy, game.mainWord) == StartOutcome::Started;
        resetRecording();
    }

    bool ready() const { return dir.isValid() && loadedOk && startedOk; }

    QString path(const QString &name) const { return dir.filePath(name); }

    void writeBytes(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    void writeLines(const QString &name, const QStringList &lines) const
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += DataFile::encode(line) + "\r\n";
        writeBytes(name, bytes);
    }
    QByteArray readBytes(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Planted as a game in progress would hold them (see GamePlanting).
    void plantMainWord(const QString &banner) { GamePlanting::mainWord(*game, banner); }
    void plantStrength(Strength strength) { GamePlanting::strength(*game, strength); }
    void plantSaid(const QString &word) { GamePlanting::said(*game, word); }
    void clearSaid() { GamePlanting::forgetSaid(*game); }

    // Replaces the random source's draws by the queue (0 once it runs dry).
    void setScriptedDraws(const QList<float> &values)
    {
        draws.clear();
        for (float v : values)
            draws.enqueue(v);
        game->setDrawSource([this] {
            ++drawsTaken;
            return draws.isEmpty() ? 0.0f : draws.dequeue();
        });
    }

    // A new game asked for as the window does with a fresh dialog: the
    // countdown stopped, the settings reset, the board cleared, the start;
    // a new easy main word asked about as the dialog does, after the call.
    StartOutcome start(Level level, const QString &mainWord = QString(),
                       const QString &timeText = QStringLiteral("0"),
                       Strength strength = Strength::Strong)
    {
        game->askForNewGame();
        const StartOutcome outcome =
            game->start(NewGameSettings{level, strength, timeText, mainWord});
        if (outcome != StartOutcome::NeedsConfirmation)
            return outcome;
        const PlayerQuestion &question = game->mainWordQuestion();
        if (!display.ask(question.text, question.title))
            return StartOutcome::Refused;
        return game->confirmMainWord();
    }

    void gameEnded(const GameResult &result) override
    {
        results.append(result);
        if (result.cutShort())
            return;
        records.append({static_cast<int>(result.level), result.margin(), result.mainWord});
        display.log << QStringLiteral("record step %1 %2 %3")
                           .arg(static_cast<int>(result.level))
                           .arg(result.margin())
                           .arg(result.mainWord);
    }

    // The word typed into the word box, then said.
    void say(const QString &word)
    {
        display.wordBox = word;
        game->say(display.wordBox);
    }
    // The question answered with what the word box holds.
    void answerYes() { game->answerYes(display.wordBox); }

    void resetRecording()
    {
        display.cues.clear();
        display.messages.clear();
        display.questions.clear();
        display.log.clear();
    }

private:
    bool loadedOk = false;
    bool startedOk = true;

    void makeGame()
    {
        game = std::make_unique<Game>(display, dir.path());
        game->addGameEndListener(this);
        loadedOk = game->load().ok;
    }
};
