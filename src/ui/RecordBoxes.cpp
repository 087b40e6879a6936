/*
 * Answers the record step's questions with the player's boxes over the owning window, and passes
 * the honour board on to the callback it was given.
 */
#include "RecordBoxes.h"

#include "Boxes.h"

RecordBoxes::RecordBoxes(QWidget *owner, std::function<void()> showHonourBoard)
    : m_owner(owner)
    , m_showHonourBoard(std::move(showHonourBoard))
{}

QString RecordBoxes::askName(const QString &prompt, const QString &title)
{
    return Boxes::askText(m_owner, prompt, title);
}

void RecordBoxes::tell(const QString &text)
{
    Boxes::message(m_owner, text);
}

void RecordBoxes::showHonourBoard()
{
    m_showHonourBoard();
}
