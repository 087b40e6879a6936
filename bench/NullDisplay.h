#pragma once

#include "GameDisplay.h"

// A display that shows nothing: the benchmarks measure the engine alone.
class NullDisplay : public GameDisplay
{
public:
    QString mainWord;

    QString mainWordText() const override { return mainWord; }
    void setMainWordText(const QString &text) override { mainWord = text; }
    void setStatus(const QString &, StatusColour) override {}
    void clearList(WordList) override {}
    void addToList(WordList, const QString &) override {}
    void selectLastInList(WordList) override {}
    void setScoreText(ScoreLabel, const QString &) override {}
    QString mywordText() const override { return {}; }
    void clearMyword() override {}
    void setYesNoVisible(bool) override {}
    void setBTimeVisible(bool) override {}
    void setBTimeText(const QString &) override {}
    void setBlitzInterval(int) override {}
    void setTimerInterval(int) override {}
    void playCue(int) override {}
    void messageBox(const QString &, const QString &) override {}
    bool questionBox(const QString &, const QString &) override { return false; }
    QString inputBox(const QString &, const QString &) override { return {}; }
    void showHonourBoard() override {}
};
