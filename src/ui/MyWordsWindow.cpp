#include "MyWordsWindow.h"

#include "Boxes.h"
#include "OwnWords.h"
#include "PlainLabel.h"
#include "ProgramIcon.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

constexpr std::array<Game::OwnFile, 2> kFiles{Game::OwnFile::Words, Game::OwnFile::MainWords};

std::size_t indexOf(Game::OwnFile file)
{
    return file == Game::OwnFile::Words ? 0 : 1;
}

// Neither chosen nor removed again while its removal runs.
void greyBeingRemoved(QListWidget *list, const QString &word)
{
    for (QListWidgetItem *item : list->findItems(word, Qt::MatchExactly)) {
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        item->setToolTip(QStringLiteral("Слово удаляется..."));
    }
}

} // namespace

MyWordsWindow::MyWordsWindow(Game &game, QWidget *mainWindow, const QScreen *screen)
    : QWidget(mainWindow, WindowPlacement::SideWindowFlags | Qt::WindowMinimizeButtonHint)
    , m_game(game)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("MyWordsForm"));
    setWindowTitle(QStringLiteral("Мои слова"));
    setWindowIcon(ProgramIcon::icon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFonts::msSansSerif(10));

    m_note = plainLabel(this, "Note");
    m_words = makeList(this, "Words");
    m_mainWords = makeList(this, "MainWords");
    m_remove = new QPushButton(QStringLiteral("Удалить слово"), this);
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_remove->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("Close"));
    close->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(plainLabel(this, "WordsCaption",
                                 QStringLiteral("Слова, которые вы записали в словарь (words.dat), "
                                                "последние внизу:")));
    layout->addWidget(m_words, 2);
    layout->addWidget(plainLabel(this, "MainWordsCaption",
                                 QStringLiteral("Главные слова, которые вы добавили на простом "
                                                "уровне (mwords.dat):")));
    layout->addWidget(m_mainWords, 1);
    layout->addWidget(plainLabel(this, "Hint",
                                 QStringLiteral("Слова, поставленные с игрой, здесь не показаны и "
                                                "не удаляются. Удалённое слово можно записать "
                                                "снова.")));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_remove, &QPushButton::clicked, this, &MyWordsWindow::removeClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    for (QListWidget *list : {m_words, m_mainWords})
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, list] { selectionChanged(list); });

    WindowPlacement::closeOnEscape(this);

    refresh();
}

MyWordsWindow::~MyWordsWindow()
{
    // A list being taken down still tells of its selection going; by then
    // the rest of the window may be gone.
    for (QListWidget *list : {m_words, m_mainWords})
        disconnect(list, nullptr, this, nullptr);
}

void MyWordsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    WindowPlacement::sizeAndCentre(this, m_screen, 0.6f);
}

QListWidget *MyWordsWindow::listOf(Game::OwnFile file) const
{
    return file == Game::OwnFile::Words ? m_words : m_mainWords;
}

bool MyWordsWindow::filesChanged() const
{
    for (Game::OwnFile file : kFiles) {
        if (OwnWords::stamp(m_game.ownFilePath(file)) != m_stamps.at(indexOf(file)))
            return true;
    }
    return false;
}

void MyWordsWindow::refreshIfChanged()
{
    if (!m_game.isRemovingOwnWord() && filesChanged())
        refresh();
}

void MyWordsWindow::refresh()
{
    for (Game::OwnFile file : kFiles) {
        if (m_game.folders().delivered.isEmpty()) {
            OwnWords::ListResult nothing;
            nothing.ok = true;
            nothing.stamp = OwnWords::stamp(m_game.ownFilePath(file));
            showWords(file, nothing);
        } else {
            showWords(file, m_game.ownWords(file));
        }
    }
    updateNote();
    updateRemoveButton();
}

void MyWordsWindow::showWords(Game::OwnFile file, const OwnWords::ListResult &own)
{
    QListWidget *list = listOf(file);
    const QSignalBlocker blocked(list);
    const QListWidgetItem *current = list->currentItem();
    const QString selected = current && current->isSelected() ? current->text() : QString();
    list->clear();
    m_stamps.at(indexOf(file)) = own.stamp;
    m_errors.at(indexOf(file)) = own.ok ? QString() : own.error;
    list->addItems(own.words);
    const QString removing = m_game.wordBeingRemoved(file);
    if (!removing.isEmpty())
        greyBeingRemoved(list, removing);
    const QList<QListWidgetItem *> again = list->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && selected != removing && !again.isEmpty())
        list->setCurrentItem(again.constFirst());
    else
        list->setCurrentRow(-1);
}

void MyWordsWindow::updateNote()
{
    QStringList notes;
    for (const QString &error : m_errors) {
        if (!error.isEmpty())
            notes << error;
    }
    if (m_game.folders().delivered.isEmpty())
        notes << QStringLiteral("Не найдены файлы, поставленные с игрой, и свои слова не отличить "
                                "от поставленных.");
    else if (m_words->count() == 0 && m_mainWords->count() == 0 && notes.isEmpty())
        notes << QStringLiteral("Вы ещё не добавили ни одного слова.");
    m_note->setText(notes.join(u'\n'));
    m_note->setVisible(!notes.isEmpty());
}

void MyWordsWindow::selectionChanged(QListWidget *list)
{
    // One word at a time, from either list.
    if (!list->selectedItems().isEmpty()) {
        QListWidget *other = list == m_words ? m_mainWords : m_words;
        const QSignalBlocker blocked(other);
        other->clearSelection();
        other->setCurrentRow(-1);
    }
    updateRemoveButton();
}

void MyWordsWindow::updateRemoveButton()
{
    // One removal at a time: the next waits for the file to be written.
    const bool chosen =
        !m_words->selectedItems().isEmpty() || !m_mainWords->selectedItems().isEmpty();
    m_remove->setEnabled(chosen && !m_game.isRemovingOwnWord());
}

void MyWordsWindow::removeClick()
{
    const bool fromWords = !m_words->selectedItems().isEmpty();
    QListWidget *list = fromWords ? m_words : m_mainWords;
    if (list->selectedItems().isEmpty())
        return;
    const QString word = list->selectedItems().constFirst()->text();
    const QString question =
        fromWords ? QStringLiteral("Удалить слово «%1» из словаря?").arg(word)
                  : QStringLiteral("Удалить слово «%1» из списка главных слов?").arg(word);
    if (!Boxes::question(this, question, QStringLiteral("Мои слова")))
        return;
    // The file is rewritten in the background; meanwhile the word stands
    // greyed, and the game forgets it when the file no longer holds it.
    const Game::OwnFile file = fromWords ? Game::OwnFile::Words : Game::OwnFile::MainWords;
    const std::optional<OwnWords::RemoveResult> refused = m_game.beginOwnWordRemoval(file, word);
    if (refused) {
        tellRemovalFailed(this, refused->error);
        refresh();
        return;
    }
    {
        const QSignalBlocker blocked(list);
        greyBeingRemoved(list, word);
        list->setCurrentRow(-1);
    }
    updateRemoveButton();
}

void MyWordsWindow::removalFinished(const Game::OwnWordRemoval &removal)
{
    if (!removal.result.ok) {
        tellRemovalFailed(this, removal.result.error);
        refresh();
        return;
    }
    showWords(removal.file, removal.remaining);
    updateNote();
    updateRemoveButton();
    // What changed besides, in the other file or in this one since it was read.
    refreshIfChanged();
}

void MyWordsWindow::tellRemovalFailed(QWidget *parent, const QString &error)
{
    const QString end = error.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
    Boxes::message(parent, error + end + QStringLiteral("Слово осталось на месте."),
                   QStringLiteral("Мои слова"));
}
