#pragma once

#include "Game.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScreen;

// The new-game dialog: level, the computer's strength, the time per move and,
// at the easy level, the main word. Modeless; the window that opens it ends
// the game in progress (Game::askForNewGame), creating it changes nothing.
class NewGameDialog : public QWidget
{
    Q_OBJECT
public:
    // `owner`: the window it stays in front of, without blocking it.
    NewGameDialog(Game &game, const QScreen *screen, QWidget *owner = nullptr);

    // The new game as the controls ask for it now.
    NewGameSettings settings() const;
    // A hard start that waited for its counts has ended: the dialog closes
    // as after any start, or, refused, is given back to the player.
    void finishWaitingStart(bool started);

Q_SIGNALS:
    // The dialog's OK started a game; the dialog has closed.
    void started();
    // A call of the game has returned: the owner shows the boxes it asked for.
    void gameCalled();
    // The dialog closed by "Отмена" or its close box, with no game started.
    void cancelled();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void levelToggled(Level level, bool checked);
    void strongToggled();
    void weakToggled();
    void start();
    // After a box of its own: the dialog is the active window again.
    void takeKeyboardBack();

    Game &m_game;
    const QScreen *m_screen;
    bool m_placed = false;
    bool m_started = false;

    QLabel *m_levelCaption = nullptr;
    QRadioButton *m_easy = nullptr;
    QRadioButton *m_medium = nullptr;
    QRadioButton *m_hard = nullptr;
    QCheckBox *m_weak = nullptr;
    QCheckBox *m_strong = nullptr;
    QLabel *m_timeCaption = nullptr;
    QLineEdit *m_timeText = nullptr;
    QLabel *m_mainWordCaption = nullptr;
    QLineEdit *m_mainWordBox = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
