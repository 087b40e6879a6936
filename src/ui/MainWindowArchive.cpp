// The main window's part of the word of the day's archive and of the time
// to the next word.
#include "MainWindow.h"

#include "ArchiveWindow.h"
#include "Game.h"
#include "NewGameDialog.h"
#include "NextWordLabel.h"
#include "WindowPlacement.h"

ArchiveWindow *MainWindow::archiveWindow() const
{
    return m_archiveWindow;
}

void MainWindow::openArchive()
{
    if (!m_archiveWindow) {
        m_archiveWindow = new ArchiveWindow(
            *m_history, [this] { return m_today ? m_today() : QDate::currentDate(); }, this,
            screen());
        connect(m_archiveWindow, &ArchiveWindow::playRequested, this, &MainWindow::startArchived);
    }
    WindowPlacement::bringToFront(m_archiveWindow);
}

void MainWindow::startArchived(const QDate &date)
{
    StartOutcome outcome = StartOutcome::Refused;
    const QDate today = m_today ? m_today() : QDate::currentDate();
    callGame([this, &outcome, &date, &today] { outcome = m_game->startArchived(date, today); });
    if (outcome != StartOutcome::Started)
        return;
    // As for the day's game: the dialog's settings are not the archive's;
    // and the archive, which stays in front, would cover the board.
    if (m_newGameDialog)
        m_newGameDialog->close();
    if (m_archiveWindow)
        m_archiveWindow->close();
    activateWindow();
    focusWordBox();
}

void MainWindow::showNextWord()
{
    const bool day = m_game && m_game->dailyDate().isValid() && !m_game->dailyArchive();
    if (m_nextWord->isVisible() != day)
        m_nextWord->setVisible(day);
}
