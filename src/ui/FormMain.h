#pragma once

#include "Dictionary.h"
#include "GameDisplay.h"
#include "MainFormLayout.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AboutForm;
class Game;
class NewForm;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class RecordForm;
class ReviewForm;
class SoundCues;

// The main window: the board on which the game is played. It carries out the
// game core's display operations on its controls and hands the controls'
// events to the core.
class FormMain : public QWidget, public GameDisplay
{
    Q_OBJECT
public:
    // Works in the current folder.
    explicit FormMain(QWidget *parent = nullptr);
    // Works in `folder`: the data files and the wave files are found there.
    explicit FormMain(const QString &folder, QWidget *parent = nullptr);
    ~FormMain() override;

    Game &game() { return *m_game; }
    const QString &folder() const { return m_folder; }
    const Dictionary::LoadResult &loadResult() const { return m_loadResult; }
    const MainFormLayout &layoutTwips() const { return m_layout; }
    SoundCues *soundCues() const { return m_sounds; }

    // The secondary windows while they are open, otherwise null.
    NewForm *newForm() const;
    RecordForm *recordForm() const;
    AboutForm *aboutForm() const;
    ReviewForm *reviewForm() const;

    // The game core's display operations.
    QString mainWordText() const override;
    void setMainWordText(const QString &text) override;
    void setStatus(const QString &text, StatusColour colour) override;
    void clearList(WordList list) override;
    void addToList(WordList list, const QString &text) override;
    void selectLastInList(WordList list) override;
    void setScoreText(ScoreLabel label, const QString &text) override;
    QString mywordText() const override;
    void clearMyword() override;
    void setYesNoVisible(bool visible) override;
    void setBTimeVisible(bool visible) override;
    void setBTimeText(const QString &text) override;
    void setBlitzInterval(int ms) override;
    void setTimerInterval(int ms) override;
    void PlaySound(int cue) override;
    void messageBox(const QString &text, const QString &title = QString()) override;
    bool questionBox(const QString &text, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title) override;
    void showRecordForm() override;
    void reviewChanged() override;

Q_SIGNALS:
    // Each time a cue is given its play command.
    void cuePlayed(int cue);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void load();
    void layOut();
    void applyLayout(const TwipsPerPixel &tpp);

    void NewGameClick();
    void RecordClick();
    void AboutClick();
    void SndClick();
    void FinishClick();
    // The Click of `Say`, `Yes` or `No` through the core, after which the
    // keyboard goes back to the word box.
    void thenTypeAgain(void (Game::*handler)());
    // The word box takes the keyboard, a word left in it selected, so that
    // the next word typed replaces it.
    void focusWordBox();
    void openReview();

    // The window a box belongs to: the active one, or this.
    QWidget *boxParent();
    QListWidget *list(WordList which) const;

    QString m_folder;
    std::unique_ptr<Game> m_game;
    Dictionary::LoadResult m_loadResult;
    bool m_loadReported = false;
    MainFormLayout m_layout;

    QLabel *m_image1 = nullptr;
    QLabel *m_mainWord = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QListWidget *m_list1 = nullptr;
    QListWidget *m_list2 = nullptr;
    QPushButton *m_newGame = nullptr;
    QLabel *m_bTime = nullptr;
    QPushButton *m_say = nullptr;
    QPushButton *m_pass = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_about = nullptr;
    QPushButton *m_snd = nullptr;
    QPushButton *m_review = nullptr;
    QLabel *m_score1 = nullptr;
    QLabel *m_score2 = nullptr;
    QLineEdit *m_myword = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_blitz = nullptr;
    QTimer *m_timer = nullptr;
    SoundCues *m_sounds = nullptr;

    QPointer<NewForm> m_newForm;
    QPointer<RecordForm> m_recordForm;
    QPointer<AboutForm> m_aboutForm;
    QPointer<ReviewForm> m_reviewForm;
};
