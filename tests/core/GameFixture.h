#pragma once

#include "DataFile.h"
#include "Game.h"
#include "RecordingDisplay.h"

#include <QDir>
#include <QFile>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

// A game in a folder of its own: words.dat and mwords.dat written from the
// given texts (Windows-1251, CR LF), the recording display, and the hand-over
// at the game end recorded both in `records` and in the display's log.
struct GameFixture {
    struct Record {
        int level;
        int margin;
        QString mainWord;
    };

    QTemporaryDir dir;
    RecordingDisplay display;
    std::unique_ptr<Game> game;
    QList<Record> records;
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

    bool ready() const { return dir.isValid() && loadedOk; }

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

    // The Click of NewGame with a fresh dialog, its settings, then OK.
    StartOutcome start(int level, const QString &inputWord = QString(),
                       const QString &timeText = QStringLiteral("0"), int weak = 0)
    {
        game->beginNewGame();
        game->resetNewGameSettings();
        game->clearBoard();
        game->chooseLevel(level);
        game->setWeakComputer(weak);
        return game->start(StartRequest{timeText, level, inputWord});
    }

    void say(const QString &word)
    {
        display.myword = word;
        game->say();
    }

    void resetRecording()
    {
        display.cues.clear();
        display.messages.clear();
        display.questions.clear();
        display.log.clear();
    }

private:
    bool loadedOk = false;

    void makeGame()
    {
        game = std::make_unique<Game>(display, dir.path());
        game->setRecordStep([this](int level, int margin, const QString &mainWord) {
            records.append({level, margin, mainWord});
            display.log
                << QStringLiteral("enterRecord %1 %2 %3").arg(level).arg(margin).arg(mainWord);
        });
        loadedOk = game->load().ok;
    }
};
