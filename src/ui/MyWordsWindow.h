#pragma once

#include "BackgroundJob.h"
#include "Game.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class OwnWordsModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScreen;

// "Мои слова": the words the player has added to words.dat with `Yes` and
// the main words added to mwords.dat at the easy level, each of which can be
// taken out again. The delivered words are never shown here. Both files are
// read on a thread of its own: the window opens at once with what it has.
class MyWordsWindow : public QWidget
{
    Q_OBJECT
public:
    // The own words of `game`'s folders, told from the delivered copies. A
    // window of its own, kept in front of `mainWindow` and closed with it;
    // its boxes ask and tell the player.
    MyWordsWindow(Game &game, QWidget *mainWindow, const QScreen *screen);
    ~MyWordsWindow() override;

    // Reads both files again in the background, keeping the selected word
    // selected once they are in.
    void refresh();
    // A reading is under way.
    bool isReading() const { return static_cast<bool>(m_reading); }
    // The same, but only when a file has changed since: called after every
    // move, when mostly nothing has. Not while a removal runs, which
    // rewrites the file: its end shows the list.
    void refreshIfChanged();
    // The game's removal has ended: the list as the file now stands, or the
    // player told why the word is still there.
    void removalFinished(const Game::OwnWordRemoval &removal);
    // The same box, from `parent`, when this window is no longer open.
    static void tellRemovalFailed(QWidget *parent, const QString &error);

protected:
    void showEvent(QShowEvent *event) override;

private:
    using Lists = std::array<OwnWords::ListResult, 2>;

    void removeClick();
    void selectionChanged(QListView *list);
    void updateRemoveButton();
    // One list as `own` reads; the word being removed is greyed.
    void showWords(Game::OwnFile file, const OwnWords::ListResult &own);
    void readingFinished();
    void updateNote();
    QListView *listOf(Game::OwnFile file) const;
    OwnWordsModel *modelOf(Game::OwnFile file) const;
    // The word chosen in `list`; empty when none.
    QString chosenWord(const QListView *list) const;
    bool filesChanged() const;

    Game &m_game;
    const QScreen *m_screen;
    bool m_placed = false;
    // Each file's size and time, and why it could not be read, at its last reading.
    std::array<QString, 2> m_stamps;
    std::array<QString, 2> m_errors;
    QLabel *m_note = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_words = nullptr;
    QListView *m_mainWords = nullptr;
    OwnWordsModel *m_wordsModel = nullptr;
    OwnWordsModel *m_mainWordsModel = nullptr;
    QPushButton *m_remove = nullptr;
    std::unique_ptr<BackgroundJob<Lists>> m_reading;
    bool m_everRead = false; // a reading has ended since the window opened
};
