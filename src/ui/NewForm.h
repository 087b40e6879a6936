#pragma once

#include <QWidget>

class Game;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScreen;

// The new-game dialog: level, the computer's strength, the time per move and,
// at the easy level, the main word. Modeless; creating it is its load step,
// which ends any game in progress.
class NewForm : public QWidget
{
    Q_OBJECT
public:
    // `owner`: the window it stays in front of, without blocking it.
    NewForm(Game &game, const QScreen *screen, QWidget *owner = nullptr);

Q_SIGNALS:
    // The dialog's OK started a game; the dialog has closed.
    void started();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DiffClick(int level, bool checked);
    void comp0Click();
    void comp1Click();
    void OKClick();
    int selectedOption() const;

    Game &m_game;
    const QScreen *m_screen;
    bool m_placed = false;

    QLabel *m_label1 = nullptr;
    QRadioButton *m_diff1 = nullptr;
    QRadioButton *m_diff2 = nullptr;
    QRadioButton *m_diff3 = nullptr;
    QCheckBox *m_comp1 = nullptr;
    QCheckBox *m_comp0 = nullptr;
    QLabel *m_label3 = nullptr;
    QLineEdit *m_timetype = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_inputWord = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
