#pragma once

#include "DataFile.h"
#include "FolderFiles.h"
#include "Game.h"
#include "GamePlanting.h"
#include "MemoryFiles.h"
#include "RecordingDisplay.h"

#include <QDir>
#include <QFile>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <tuple>

// A game whose files are in memory (MemoryFiles): words.dat and mwords.dat
// written from the given texts (Windows-1251, CR LF), the recording display,
// and every game end kept in `results`; the ends that would go to the honour
// board (those not cut short) are also kept in `records` and in the
// display's log. DiskGameFixture keeps the same files in a folder of its own,
// for what is about the files themselves.
struct GameFixture : GameEndListener {
    struct Record {
        int level;
        int margin;
        QString mainWord;
    };

    RecordingDisplay display;
    std::unique_ptr<Game> game;
    QList<Record> records;
    QList<GameResult> results;
    QQueue<float> draws; // scripted draws, used once setScriptedDraws() ran
    int drawsTaken = 0;
    MemoryFiles *memory = nullptr; // the game's files, unless on disk

    // Each word of `words` and of `mainWords` on a line of its own.
    explicit GameFixture(const QStringList &words, const QStringList &mainWords = {})
        : GameFixture(Storage::Memory, words, mainWords)
    {}

    struct NoMainWordsFile {};
    GameFixture(const QStringList &words, NoMainWordsFile)
        : GameFixture(Storage::Memory, words, std::nullopt)
    {}

    // An easy game with `mainWord` already started, its recording cleared.
    struct StartedEasy {
        QString mainWord;
    };
    GameFixture(const QStringList &words, const QStringList &mainWords, const StartedEasy &game)
        : GameFixture(Storage::Memory, words, mainWords, game)
    {}

    bool ready() const { return (!m_dir || m_dir->isValid()) && loadedOk && startedOk; }

    void writeBytes(const QString &name, const QByteArray &bytes) const
    {
        if (memory) {
            memory->setBytes(name, bytes);
            return;
        }
        QFile f(m_dir->filePath(name));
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
        if (memory)
            return memory->bytes(name);
        QFile f(m_dir->filePath(name));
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

protected:
    enum class Storage { Memory, Disk };
    GameFixture(Storage storage, const QStringList &words,
                const std::optional<QStringList> &mainWords,
                const std::optional<StartedEasy> &started = std::nullopt)
    {
        std::unique_ptr<GameFiles> files;
        GameFolders folders;
        if (storage == Storage::Disk) {
            m_dir = std::make_unique<QTemporaryDir>();
            folders = {m_dir->path(), {}, false};
            files = std::make_unique<FolderFiles>(folders.play, folders.delivered, false);
        } else {
            auto inMemory = std::make_unique<MemoryFiles>();
            memory = inMemory.get();
            files = std::move(inMemory);
            // No folder: a listener that looks for one finds nothing there.
            folders = {QStringLiteral("/nonexistent/kronslov-game-in-memory"), {}, false};
        }
        writeLines(QStringLiteral("words.dat"), words);
        if (mainWords)
            writeLines(QStringLiteral("mwords.dat"), *mainWords);
        game = std::make_unique<Game>(display, folders, std::move(files));
        game->addGameEndListener(this);
        loadedOk = game->load().ok;
        if (started) {
            startedOk = start(Level::Easy, started->mainWord) == StartOutcome::Started;
            resetRecording();
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;

private:
    bool loadedOk = false;
    bool startedOk = true;
};

// The same game with its files in a temporary folder of its own.
struct DiskGameFixture : GameFixture {
    explicit DiskGameFixture(const QStringList &words, const QStringList &mainWords = {})
        : GameFixture(Storage::Disk, words, mainWords)
    {}
    DiskGameFixture(const QStringList &words, NoMainWordsFile)
        : GameFixture(Storage::Disk, words, std::nullopt)
    {}
    DiskGameFixture(const QStringList &words, const QStringList &mainWords, const StartedEasy &game)
        : GameFixture(Storage::Disk, words, mainWords, game)
    {}

    QTemporaryDir &dir = *m_dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};
