// The game kept between runs: the running game handed to the history's
// writer after every move, and the one an earlier run left (closed or
// killed mid-game) offered with "Продолжить игру" until it is taken up or
// another game starts.
#include "MainWindow.h"

#include "Game.h"
#include "HistoryListener.h"
#include "NewGameDialog.h"
#include "RunIdentity.h"

#include <QPushButton>

namespace {

const QString kResumeName = QStringLiteral("Resume");

} // namespace

void MainWindow::keepGames()
{
    // Hidden until the writer has found a game to offer.
    for (QPushButton *b : std::as_const(m_extraButtons))
        if (b->objectName() == kResumeName)
            b->hide();
    // A run that writes nothing keeps nothing: its close cuts the game short.
    if (m_folders.readOnly)
        return;
    m_game->setKeeper(m_historyListener.get());
    // Asked after the first frame (afterFirstFrame starts the writer), or
    // before the game's first keep, whichever comes first.
    m_historyListener->claimKept(
        [this](const HistoryStore::KeptGame &kept) {
            QMetaObject::invokeMethod(
                this, [this, kept] { keptGameFound(kept); }, Qt::QueuedConnection);
        },
        RunIdentity::isRunning, HistoryListener::Writer::Later);
}

void MainWindow::keptGameFound(const HistoryStore::KeptGame &kept)
{
    switch (kept.found) {
    case HistoryStore::KeptGame::Found::None:
        return;
    case HistoryStore::KeptGame::Found::Refused:
        message(QStringLiteral("Прерванную игру продолжить нельзя: её запись в истории "
                               "испорчена или сделана более новой версией игры. Запись удалена."));
        afterGameCall();
        return;
    case HistoryStore::KeptGame::Found::Kept:
        break;
    }
    callGame([this, &kept] { m_game->offerKept(kept.game, kept.keptAt); });
}

void MainWindow::showKeptOffer()
{
    for (QPushButton *b : std::as_const(m_extraButtons)) {
        if (b->objectName() != kResumeName || b->isVisible() == m_game->hasKeptOffer())
            continue;
        // The keyboard goes on from the button that leaves.
        if (b->hasFocus())
            focusWordBox();
        b->setVisible(m_game->hasKeptOffer());
    }
}

void MainWindow::resumeKept()
{
    // Its key with nothing offered is refused by the game, with its cue.
    if (!m_game->hasKeptOffer()) {
        callGame([this] { m_game->resumeKept(); });
        return;
    }
    // The dialog's game is not the one taken up.
    if (m_newGameDialog)
        m_newGameDialog->close();
    callGame([this] { m_game->resumeKept(); });
    activateWindow();
    focusWordBox();
}
