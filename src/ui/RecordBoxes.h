#pragma once

#include "RecordPrompt.h"

#include <functional>

class QWidget;

// The record step's questions as the player's boxes, and the honour board
// opened by the window that owns them.
class RecordBoxes : public RecordPrompt
{
public:
    RecordBoxes(QWidget *owner, std::function<void()> showHonourBoard);

    QString askName(const QString &prompt, const QString &title) override;
    void tell(const QString &text) override;
    void showHonourBoard() override;

private:
    QWidget *m_owner;
    std::function<void()> m_showHonourBoard;
};
