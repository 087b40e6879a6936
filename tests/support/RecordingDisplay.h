#pragma once

#include "GameDisplay.h"
#include "RecordPrompt.h"

#include <QDebug>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>

// The names the log writes for the game's kinds.
inline QString nameOf(Side side)
{
    return side == Side::Player ? QStringLiteral("Player") : QStringLiteral("Computer");
}

inline QString nameOf(StatusKind kind)
{
    switch (kind) {
    case StatusKind::YourMove:
        return QStringLiteral("YourMove");
    case StatusKind::Refused:
        return QStringLiteral("Refused");
    case StatusKind::Question:
        return QStringLiteral("Question");
    case StatusKind::GaveUp:
        return QStringLiteral("GaveUp");
    case StatusKind::GameOver:
        return QStringLiteral("GameOver");
    case StatusKind::Choosing:
        return QStringLiteral("Choosing");
    case StatusKind::Finishing:
        return QStringLiteral("Finishing");
    case StatusKind::Invitation:
        return QStringLiteral("Invitation");
    case StatusKind::Hint:
        return QStringLiteral("Hint");
    }
    return QStringLiteral("?");
}

inline QString nameOf(Cue cue)
{
    switch (cue) {
    case Cue::Win:
        return QStringLiteral("Win");
    case Cue::Lose:
        return QStringLiteral("Lose");
    case Cue::Time:
        return QStringLiteral("Time");
    case Cue::Rewind:
        return QStringLiteral("Rewind");
    case Cue::Illegal:
        return QStringLiteral("Illegal");
    case Cue::NewGame:
        return QStringLiteral("NewGame");
    }
    return QStringLiteral("?");
}

// So that QCOMPARE names the cues and kinds it finds different.
inline char *toString(Cue cue)
{
    return qstrdup(nameOf(cue).toUtf8().constData());
}

inline char *toString(StatusKind kind)
{
    return qstrdup(nameOf(kind).toUtf8().constData());
}

// A front end without a window: it keeps what the core shows as a window
// would, logs every notification by name, and answers the questions the
// window would put (the easy level's new main word, through ask()) and the
// record step's prompt from scripted queues (No and an empty name when a
// queue runs dry). `wordBox` is the typed word, as the word box would hold
// it. `deepestLoop` is the deepest event loop any notification came in: a
// core that opened a box inside its call would show there.
class RecordingDisplay : public GameDisplay, public RecordPrompt
{
public:
    QString mainWord;
    QString status;
    StatusKind statusKind = StatusKind::YourMove;
    QStringList playerWords, computerWords;
    int playerSelected = -1, computerSelected = -1;
    QString playerScore = QStringLiteral("Очки: 0");
    QString computerScore = QStringLiteral("Очки: 0");
    QString wordBox;
    bool questionShown = false;
    bool countdownVisible = false;
    QString countdownText;
    bool ticking = false;
    bool openingScheduled = false;
    QString rank; // beside the result; kept out of the log, which many tests compare whole

    QList<Cue> cues;       // every cue, in order
    QStringList messages;  // texts of the OK boxes
    QStringList questions; // texts of the Yes/No boxes
    QStringList questionTitles;
    QStringList prompts; // prompts of the name boxes
    QStringList promptTitles;
    QQueue<bool> answers;   // scripted Yes/No answers
    QQueue<QString> inputs; // scripted names
    int honourBoardShown = 0;
    int reviewChanges = 0;
    int deepestLoop = 0;
    QStringList log; // every notification, in order

    void noteLoop() { deepestLoop = std::max(deepestLoop, QThread::currentThread()->loopLevel()); }

    void mainWordShown(const QString &text) override
    {
        noteLoop();
        mainWord = text;
        log << QStringLiteral("main word ") + text;
    }
    void statusShown(StatusKind kind, const QString &text) override
    {
        noteLoop();
        status = text;
        statusKind = kind;
        log << QStringLiteral("status %1 %2").arg(nameOf(kind), text);
    }
    void listsCleared() override
    {
        noteLoop();
        playerWords.clear();
        computerWords.clear();
        playerSelected = computerSelected = -1;
        log << QStringLiteral("lists cleared");
    }
    void wordAdded(Side side, const QString &word) override
    {
        noteLoop();
        QStringList &list = side == Side::Player ? playerWords : computerWords;
        list.append(word);
        (side == Side::Player ? playerSelected : computerSelected) =
            static_cast<int>(list.size()) - 1;
        log << QStringLiteral("word %1 %2").arg(nameOf(side), word);
    }
    void scoreShown(Side side, const QString &text) override
    {
        noteLoop();
        (side == Side::Player ? playerScore : computerScore) = text;
        log << QStringLiteral("score %1 %2").arg(nameOf(side), text);
    }
    void wordBoxCleared() override
    {
        noteLoop();
        wordBox.clear();
        log << QStringLiteral("word box cleared");
    }
    void questionOpen(bool open) override
    {
        noteLoop();
        questionShown = open;
        log << (open ? QStringLiteral("question open") : QStringLiteral("question closed"));
    }
    void countdownShown(const QString &seconds) override
    {
        noteLoop();
        countdownVisible = true;
        countdownText = seconds;
        log << QStringLiteral("countdown ") + seconds;
    }
    void countdownHidden() override
    {
        noteLoop();
        countdownVisible = false;
        log << QStringLiteral("countdown hidden");
    }
    void tickingChanged(bool running) override
    {
        noteLoop();
        ticking = running;
        log << (running ? QStringLiteral("ticking") : QStringLiteral("ticking stopped"));
    }
    void openingMoveScheduled(bool scheduled) override
    {
        noteLoop();
        openingScheduled = scheduled;
        log << (scheduled ? QStringLiteral("opening move scheduled")
                          : QStringLiteral("opening move unscheduled"));
    }
    void playCue(Cue cue) override
    {
        noteLoop();
        cues << cue;
        log << QStringLiteral("cue ") + nameOf(cue);
    }
    void message(const QString &text) override
    {
        noteLoop();
        messages << text;
        log << QStringLiteral("message ") + text;
    }
    // The window's Yes/No box, put after the core's call has returned.
    bool ask(const QString &text, const QString &title)
    {
        noteLoop();
        questions << text;
        questionTitles << title;
        const bool yes = answers.isEmpty() ? false : answers.dequeue();
        log << QStringLiteral("ask ") + text +
                   (yes ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No"));
        return yes;
    }
    void rankShown(const QString &text) override
    {
        noteLoop();
        rank = text;
    }
    void reviewChanged() override
    {
        noteLoop();
        ++reviewChanges;
    }

    // The record step's prompt.
    QString askName(const QString &prompt, const QString &title) override
    {
        noteLoop();
        prompts << prompt;
        promptTitles << title;
        const QString answer = inputs.isEmpty() ? QString() : inputs.dequeue();
        log << QStringLiteral("name asked ") + prompt + QStringLiteral(" -> ") + answer;
        return answer;
    }
    void tell(const QString &text) override { message(text); }
    void showHonourBoard() override
    {
        noteLoop();
        ++honourBoardShown;
        log << QStringLiteral("honour board shown");
    }
};
