#pragma once

#include "GameDisplay.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// A display without a window: it keeps what the core shows, logs every call,
// and answers the boxes from scripted queues (No and an empty name when a
// queue runs dry).
class RecordingDisplay : public GameDisplay
{
public:
    QString mainWord;
    QString status;
    StatusColour statusColour = StatusColour::White;
    QStringList list1, list2;
    int list1Selected = -1, list2Selected = -1;
    QString score1 = QStringLiteral("Очки: 0");
    QString score2 = QStringLiteral("Очки: 0");
    QString myword;
    bool yesNoVisible = false;
    bool bTimeVisible = false;
    QString bTimeText;
    int blitzInterval = 0;
    int timerInterval = 0;

    QList<int> cues;      // every playCue, in order
    QStringList messages; // texts of the OK boxes
    QStringList messageTitles;
    QStringList questions; // texts of the Yes/No boxes
    QStringList questionTitles;
    QStringList prompts; // prompts of the input boxes
    QStringList promptTitles;
    QQueue<bool> answers;   // scripted Yes/No answers
    QQueue<QString> inputs; // scripted input box answers
    int honourBoardShown = 0;
    int reviewChanges = 0; // counted apart, so that the log stays the design's calls
    QStringList log;       // every call, in order

    QString mainWordText() const override { return mainWord; }
    void setMainWordText(const QString &text) override
    {
        mainWord = text;
        log << QStringLiteral("MainWord=") + text;
    }
    void setStatus(const QString &text, StatusColour colour) override
    {
        status = text;
        statusColour = colour;
        log << QStringLiteral("Status=%1/%2").arg(text).arg(static_cast<int>(colour));
    }
    void clearList(WordList list) override
    {
        listOf(list).clear();
        selectedOf(list) = -1;
        log << QStringLiteral("clear List%1").arg(static_cast<int>(list));
    }
    void addToList(WordList list, const QString &text) override
    {
        listOf(list).append(text);
        log << QStringLiteral("List%1+=%2").arg(static_cast<int>(list)).arg(text);
    }
    void selectLastInList(WordList list) override
    {
        selectedOf(list) = static_cast<int>(listOf(list).size()) - 1;
    }
    void setScoreText(ScoreLabel label, const QString &text) override
    {
        (label == ScoreLabel::Score1 ? score1 : score2) = text;
        log << QStringLiteral("Score%1=%2").arg(static_cast<int>(label)).arg(text);
    }
    QString mywordText() const override { return myword; }
    void clearMyword() override
    {
        myword.clear();
        log << QStringLiteral("myword cleared");
    }
    void setYesNoVisible(bool visible) override
    {
        yesNoVisible = visible;
        log << (visible ? QStringLiteral("YesNo shown") : QStringLiteral("YesNo hidden"));
    }
    void setBTimeVisible(bool visible) override
    {
        bTimeVisible = visible;
        log << (visible ? QStringLiteral("BTime shown") : QStringLiteral("BTime hidden"));
    }
    void setBTimeText(const QString &text) override
    {
        bTimeText = text;
        log << QStringLiteral("BTime=") + text;
    }
    void setBlitzInterval(int ms) override
    {
        blitzInterval = ms;
        log << QStringLiteral("Blitz=%1").arg(ms);
    }
    void setTimerInterval(int ms) override
    {
        timerInterval = ms;
        log << QStringLiteral("Timer=%1").arg(ms);
    }
    void playCue(int cue) override
    {
        cues << cue;
        log << QStringLiteral("cue %1").arg(cue);
    }
    void messageBox(const QString &text, const QString &title) override
    {
        messages << text;
        messageTitles << title;
        log << QStringLiteral("message ") + text;
    }
    bool questionBox(const QString &text, const QString &title) override
    {
        questions << text;
        questionTitles << title;
        const bool yes = answers.isEmpty() ? false : answers.dequeue();
        log << QStringLiteral("question ") + text +
                   (yes ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No"));
        return yes;
    }
    QString inputBox(const QString &prompt, const QString &title) override
    {
        prompts << prompt;
        promptTitles << title;
        const QString answer = inputs.isEmpty() ? QString() : inputs.dequeue();
        log << QStringLiteral("input ") + prompt + QStringLiteral(" -> ") + answer;
        return answer;
    }
    void showHonourBoard() override
    {
        ++honourBoardShown;
        log << QStringLiteral("honour board shown");
    }
    void reviewChanged() override { ++reviewChanges; }

private:
    QStringList &listOf(WordList list) { return list == WordList::List1 ? list1 : list2; }
    int &selectedOf(WordList list)
    {
        return list == WordList::List1 ? list1Selected : list2Selected;
    }
};
