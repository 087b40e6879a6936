#pragma once

#include <QString>
#include <QWidget>

class Game;
class QLabel;
class QListWidget;
class QPushButton;
class QScreen;

// "Мои слова": the words the player has added to words.dat with `Yes` and
// the main words added to mwords.dat at the easy level, each of which can be
// taken out again. The delivered words are never shown here.
class MyWordsWindow : public QWidget
{
    Q_OBJECT
public:
    // The own words of `game`'s folders, told from the delivered copies. A
    // window of its own, kept in front of `mainWindow` and closed with it;
    // its boxes ask and tell the player.
    MyWordsWindow(Game &game, QWidget *mainWindow, const QScreen *screen);
    ~MyWordsWindow() override;

    // Reads both files again, keeping the selected word selected.
    void refresh();
    // The same, but only when a file has changed since: called after every
    // move, when mostly nothing has.
    void refreshIfChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void removeClick();
    void selectionChanged(QListWidget *list);
    void updateRemoveButton();
    QString filesStamp() const;

    Game &m_game;
    const QScreen *m_screen;
    bool m_placed = false;
    QString m_stamp; // the files' sizes and times at the last reading
    QLabel *m_note = nullptr;
    QListWidget *m_words = nullptr;
    QListWidget *m_mainWords = nullptr;
    QPushButton *m_remove = nullptr;
};
