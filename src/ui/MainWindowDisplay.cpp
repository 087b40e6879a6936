// The main window as the game's display: what the core tells it, shown on
// the board and handed to the screen reader.
#include "MainWindow.h"

#include "Announcer.h"
#include "BoardColours.h"
#include "Game.h"
#include "LastEntry.h"
#include "SoundCues.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace {

// Green for the player's move, red for a refusal and the game's end, white
// for the question, the computer's giving up and the wait for the hard
// level's main word; yellow, as the banner, for a hint; black, as at load,
// for the invitation to a new game.
QColor statusColour(StatusKind kind)
{
    switch (kind) {
    case StatusKind::YourMove:
        return QColor(0, 255, 0);
    case StatusKind::Refused:
    case StatusKind::GameOver:
        return QColor(255, 0, 0);
    case StatusKind::Question:
    case StatusKind::GaveUp:
    case StatusKind::Choosing:
    case StatusKind::Finishing:
        break;
    case StatusKind::Hint:
        return QColor(255, 255, 0);
    case StatusKind::Invitation:
        return QColor(0, 0, 0);
    }
    return QColor(255, 255, 255);
}

} // namespace

using BoardColours::setTextColour;

QListWidget *MainWindow::list(Side side) const
{
    return side == Side::Player ? m_playerWords : m_computerWords;
}

void MainWindow::mainWordShown(const QString &text)
{
    m_mainWord->setText(text);
    m_announcer->tell(Announcer::Part::MainWord, m_mainWord, text, text);
}

void MainWindow::statusShown(StatusKind kind, const QString &text)
{
    m_status->setText(text);
    setTextColour(m_status, statusColour(kind));
    // The computer's word is told with the status that follows it, since
    // the list it goes into does not have the reader's attention.
    QString told = text;
    if (!m_computerWordUntold.isEmpty())
        told = QStringLiteral("Компьютер: %1. %2").arg(m_computerWordUntold, text);
    m_computerWordUntold.clear();
    m_announcer->tell(Announcer::Part::Status, m_status, told, told);
}

void MainWindow::rankShown(const QString &text)
{
    m_rank->setText(text);
    // Where the answers stand while a game runs (MainWindowLayout::placeRank).
    m_rank->setVisible(!text.isEmpty() && !m_yesButton->isVisible());
    if (text.isEmpty())
        return;
    m_announcer->tell(Announcer::Part::Rank, m_rank, text, text);
}

void MainWindow::listsCleared()
{
    m_playerWords->clear();
    m_computerWords->clear();
}

void MainWindow::wordAdded(Side side, const QString &word)
{
    QListWidget *l = list(side);
    if (side == Side::Computer)
        m_computerWordUntold = word;
    if (m_holdingWords) {
        m_heldWords[side == Side::Player ? 0 : 1] << word;
        return;
    }
    l->addItem(word);
    LastEntry::show(l);
}

void MainWindow::wordsAdded(Side side, const QStringList &words)
{
    if (words.isEmpty())
        return;
    // In one step: a game played out may add tens of thousands.
    QListWidget *l = list(side);
    if (side == Side::Computer)
        m_computerWordUntold = words.last();
    l->addItems(words);
    LastEntry::show(l);
}

void MainWindow::scoreShown(Side side, const QString &text)
{
    QLabel *score = side == Side::Player ? m_playerScore : m_computerScore;
    const bool changed = score->text() != text;
    score->setText(text);
    // "Очки:  4" is written with the sign's place; the reader needs none.
    const QString told =
        (side == Side::Player ? QStringLiteral("Вы. ") : QStringLiteral("Компьютер. ")) +
        text.simplified();
    if (changed)
        m_announcer->tell(side == Side::Player ? Announcer::Part::PlayerScore
                                               : Announcer::Part::ComputerScore,
                          score, told, told);
}

void MainWindow::wordBoxCleared()
{
    m_wordBox->clear();
}

void MainWindow::questionOpen(bool open)
{
    m_yesButton->setVisible(open);
    m_noButton->setVisible(open);
    m_noKey->setEnabled(open);
}

void MainWindow::countdownShown(const QString &seconds)
{
    m_countdown->setVisible(true);
    // Told as each whole second changes, and spoken at the last ten and five.
    if (m_countdown->text() == seconds)
        return;
    m_countdown->setText(seconds);
    m_countdown->setAccessibleName(QStringLiteral("Секунд на ход: ") + seconds);
    if (seconds == QLatin1String("10") || seconds == QLatin1String("5"))
        m_announcer->say(Announcer::Part::Countdown,
                         QStringLiteral("Осталось секунд: %1").arg(seconds));
}

void MainWindow::countdownHidden()
{
    m_countdown->setVisible(false);
}

void MainWindow::tickingChanged(bool running)
{
    if (running)
        m_countdownTimer->start(Game::TickPeriod);
    else
        m_countdownTimer->stop();
}

void MainWindow::openingMoveScheduled(bool scheduled)
{
    if (scheduled)
        m_openingTimer->start(Game::OpeningMoveDelay);
    else
        m_openingTimer->stop();
}

void MainWindow::playCue(Cue cue)
{
    const int number = static_cast<int>(cue);
    if (m_sounds->playCue(number))
        Q_EMIT cuePlayed(number);
}
