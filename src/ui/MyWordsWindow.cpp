/*
 * Shows the player's own words from two files in two searchable lists and lets one word at a time
 * be removed. refresh reads both files in a background job, whose end is queued to readingFinished
 * on the window's thread; showWords then fills a list and records the stamp of what was read.
 * Those stamps later tell whether a file has changed. A removal is started by removeClick, runs in
 * the game and comes back through removalFinished. Code that changes a selection blocks the
 * selection model's signals, so it must call updateRemoveButton itself afterwards.
 */
#include "MyWordsWindow.h"

#include "Announcement.h"
#include "Boxes.h"
#include "JobLatch.h"
#include "OwnWords.h"
#include "OwnWordsModel.h"
#include "PlainLabel.h"
#include "ProgramIcon.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListView *makeList(QWidget *parent, const char *name, OwnWordsModel *model)
{
    auto *list = new QListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: the view never measures a million of them.
    list->setUniformItemSizes(true);
    list->setModel(model);
    return list;
}

// The files stand in the order of indexOf, which also numbers the entries of m_stamps, m_errors
// and Lists.
constexpr std::array<Game::OwnFile, 2> kFiles{Game::OwnFile::Words, Game::OwnFile::MainWords};

std::size_t indexOf(Game::OwnFile file)
{
    return file == Game::OwnFile::Words ? 0 : 1;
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
    // Closing destroys the window, so whoever keeps a pointer to it must not use it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFonts::msSansSerif(10));

    m_note = plainLabel(this, "Note");
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Search"));
    m_search->setPlaceholderText(QStringLiteral("Найти слово"));
    Announcement::describe(m_search, QStringLiteral("Найти слово"),
                           QStringLiteral("Оставляет в списках слова, в которых есть набранное"));
    m_search->setClearButtonEnabled(true);
    m_wordsModel = new OwnWordsModel(this);
    m_mainWordsModel = new OwnWordsModel(this);
    m_words = makeList(this, "Words", m_wordsModel);
    m_mainWords = makeList(this, "MainWords", m_mainWordsModel);
    Announcement::describe(m_words, QStringLiteral("Ваши слова в словаре"),
                           QStringLiteral("Слова, записанные кнопкой ДА; выбранное удаляет "
                                          "кнопка «Удалить слово»"));
    Announcement::describe(m_mainWords, QStringLiteral("Ваши главные слова"),
                           QStringLiteral("Главные слова, добавленные на простом уровне"));
    m_remove = new QPushButton(QStringLiteral("Удалить слово"), this);
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_remove->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("Close"));
    close->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_search);
    layout->addWidget(plainLabel(this, "WordsCaption",
                                 QStringLiteral("Слова, которые вы записали в словарь (words.dat), "
                                                "последние внизу:")));
    // The stretch factors 2 and 1 give this list twice the share of the spare height that the main
    // words get.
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
    // The view gets its selection model when makeList sets the model, so these connections must
    // come after that; setting another model later would leave them on the old one.
    for (QListView *list : {m_words, m_mainWords})
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, list] { selectionChanged(list); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        for (Game::OwnFile file : kFiles) {
            QListView *list = listOf(file);
            // The handler stays silent while the filter moves rows about; the button is brought up
            // to date once, after both lists are done.
            const QSignalBlocker blocked(list->selectionModel());
            // The word itself is remembered before filtering, since its row number may mean
            // another word afterwards.
            const QString chosen = chosenWord(list);
            modelOf(file)->setSearch(text.trimmed());
            const int row = modelOf(file)->rowOf(chosen);
            // A word that the search still lets through is chosen again at its new row.
            if (row >= 0)
                list->setCurrentIndex(modelOf(file)->index(row));
        }
        updateRemoveButton();
    });

    WindowPlacement::closeOnEscape(this);

    refresh();
}

MyWordsWindow::~MyWordsWindow()
{
    // A list being taken down still tells of its selection going; by then
    // the rest of the window may be gone.
    for (QListView *list : {m_words, m_mainWords})
        disconnect(list->selectionModel(), nullptr, this, nullptr);
    // A reading still under way is waited for, before the window it tells goes.
    m_reading.reset();
}

void MyWordsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing sets size and place; a window shown again stays where the player has
    // put it.
    if (m_placed)
        return;
    m_placed = true;
    WindowPlacement::sizeAndCentre(this, m_screen, 0.6f);
}

QListView *MyWordsWindow::listOf(Game::OwnFile file) const
{
    return file == Game::OwnFile::Words ? m_words : m_mainWords;
}

OwnWordsModel *MyWordsWindow::modelOf(Game::OwnFile file) const
{
    return file == Game::OwnFile::Words ? m_wordsModel : m_mainWordsModel;
}

QString MyWordsWindow::chosenWord(const QListView *list) const
{
    // The lists allow a single selection, so the first index is the whole choice.
    const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return {};
    return static_cast<const OwnWordsModel *>(list->model())->wordAt(chosen.constFirst().row());
}

bool MyWordsWindow::filesChanged() const
{
    for (Game::OwnFile file : kFiles) {
        // Stamps are compared rather than contents, so a check after each move need not read the
        // word lists.
        if (m_game.ownWordsStamp(file) != m_stamps.at(indexOf(file)))
            return true;
    }
    return false;
}

void MyWordsWindow::refreshIfChanged()
{
    // A first reading still under way has recorded no stamps yet, so the files may look changed;
    // refresh then returns without starting a second job.
    if (!m_game.isRemovingOwnWord() && filesChanged())
        refresh();
}

void MyWordsWindow::refresh()
{
    // Without the delivered copies own words cannot be told apart, so both lists are shown empty
    // with no reading. The current stamps are recorded all the same; otherwise refreshIfChanged
    // would see a change at every call.
    if (m_game.folders().delivered.isEmpty()) {
        for (Game::OwnFile file : kFiles) {
            OwnWords::ListResult nothing;
            nothing.ok = true;
            nothing.stamp = m_game.ownWordsStamp(file);
            showWords(file, nothing);
        }
        m_everRead = true;
        updateNote();
        updateRemoveButton();
        return;
    }
    // The reading under way looks at the files' stamps when it ends.
    if (m_reading)
        return;
    // The game's files answer from any thread; the window, and with it this
    // job, goes before the game.
    m_reading = std::make_unique<BackgroundJob<Lists>>(
        [game = &m_game] {
            JobLatch::pass(JobLatch::Work::OwnWordsReading);
            Lists lists;
            for (Game::OwnFile file : kFiles)
                lists.at(indexOf(file)) = game->ownWords(file);
            return lists;
        },
        [this] {
            // The call is queued so that the lists, the labels and m_reading are touched on the
            // window's own thread, whichever thread reports the end.
            QMetaObject::invokeMethod(this, &MyWordsWindow::readingFinished, Qt::QueuedConnection);
        });
    updateNote();
    updateRemoveButton();
}

void MyWordsWindow::readingFinished()
{
    // A queued call may find its job already gone or another one not yet done; it then has nothing
    // to take.
    if (!m_reading || !m_reading->isReady())
        return;
    const Lists lists = m_reading->take();
    // The job must be let go before the refresh below, which would otherwise take it for a reading
    // under way and return.
    m_reading.reset();
    m_everRead = true;
    // A file changed since it was read (a word stored, a removal's end that
    // has shown its own list) is read again rather than shown as it was.
    bool changed = false;
    for (Game::OwnFile file : kFiles) {
        const OwnWords::ListResult &own = lists.at(indexOf(file));
        // Each file is judged by itself. If words.dat changed during the reading and mwords.dat
        // did not, the main words are shown now, while the other list keeps its old rows and stamp
        // until the next reading ends.
        if (own.stamp == m_game.ownWordsStamp(file))
            showWords(file, own);
        else
            changed = true;
    }
    updateNote();
    updateRemoveButton();
    if (changed)
        refresh();
}

// Puts one file's result on show and takes over its stamp and error. It updates neither the note
// nor the button, so callers run updateNote and updateRemoveButton after it.
void MyWordsWindow::showWords(Game::OwnFile file, const OwnWords::ListResult &own)
{
    QListView *list = listOf(file);
    OwnWordsModel *model = modelOf(file);
    const QSignalBlocker blocked(list->selectionModel());
    // Taken before setWords replaces the rows, for the choice is restored by word and not by row.
    const QString selected = chosenWord(list);
    m_stamps.at(indexOf(file)) = own.stamp;
    m_errors.at(indexOf(file)) = own.ok ? QString() : own.error;
    const QString removing = m_game.wordBeingRemoved(file);
    model->setBeingRemoved(removing);
    model->setWords(own.words);
    // The word being removed is not chosen again, so the button cannot offer it a second time.
    const int again = selected == removing ? -1 : model->rowOf(selected);
    if (again >= 0)
        list->setCurrentIndex(model->index(again));
    else
        list->setCurrentIndex(QModelIndex());
}

// Read errors come first, one to a line, followed by at most one line on the state of the lists.
// The line saying that no words were added needs both lists empty and no error: a file that could
// not be read does not prove that it holds nothing.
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
    else if (!m_everRead)
        notes << QStringLiteral("Читаю слова...");
    else if (m_wordsModel->wordCount() == 0 && m_mainWordsModel->wordCount() == 0 &&
             notes.isEmpty())
        notes << QStringLiteral("Вы ещё не добавили ни одного слова.");
    m_note->setText(notes.join(u'\n'));
    // A hidden label takes no room in the layout, so the lists gain its space.
    m_note->setVisible(!notes.isEmpty());
}

// A list that has just lost its selection leaves the other alone; only a new choice clears the
// other list.
void MyWordsWindow::selectionChanged(QListView *list)
{
    // One word at a time, from either list.
    if (list->selectionModel()->hasSelection()) {
        QListView *other = list == m_words ? m_mainWords : m_words;
        // Without the blocker, clearing the other list would run this handler again for that list.
        const QSignalBlocker blocked(other->selectionModel());
        other->clearSelection();
        other->setCurrentIndex(QModelIndex());
    }
    updateRemoveButton();
}

// The answer depends on the game as well as on the lists, so this must also run when a removal
// starts or ends, not only when the selection changes.
void MyWordsWindow::updateRemoveButton()
{
    // One removal at a time: the next waits for the file to be written.
    const bool chosen = !chosenWord(m_words).isEmpty() || !chosenWord(m_mainWords).isEmpty();
    m_remove->setEnabled(chosen && !m_game.isRemovingOwnWord());
}

void MyWordsWindow::removeClick()
{
    // At most one list has a choice, kept so by selectionChanged; the words list is asked first,
    // and the main words stand for the other case.
    const bool fromWords = !chosenWord(m_words).isEmpty();
    QListView *list = fromWords ? m_words : m_mainWords;
    const QString word = chosenWord(list);
    if (word.isEmpty())
        return;
    const QString question =
        fromWords ? QStringLiteral("Удалить слово «%1» из словаря?").arg(word)
                  : QStringLiteral("Удалить слово «%1» из списка главных слов?").arg(word);
    if (!Boxes::question(this, question, QStringLiteral("Мои слова")))
        return;
    // The file is rewritten in the background; meanwhile the word stands
    // greyed, and the game forgets it when the file no longer holds it.
    const Game::OwnFile file = fromWords ? Game::OwnFile::Words : Game::OwnFile::MainWords;
    const Game::RemovalStart removal = m_game.beginOwnWordRemoval(file, word);
    // When the game refuses, no word has been greyed yet, so there is nothing to undo but the
    // lists are read again.
    if (!removal.started) {
        tellRemovalFailed(this, removal.refusal);
        refresh();
        return;
    }
    {
        // The choice is dropped silently, and the button is updated below, when the game already
        // counts the removal as running.
        const QSignalBlocker blocked(list->selectionModel());
        modelOf(file)->setBeingRemoved(word);
        list->clearSelection();
        list->setCurrentIndex(QModelIndex());
    }
    updateRemoveButton();
}

void MyWordsWindow::removalFinished(const Game::OwnWordRemoval &removal)
{
    // After a failure the lists are read anew, and showWords asks the game again which word, if
    // any, is to stay greyed.
    if (!removal.result.ok) {
        tellRemovalFailed(this, removal.result.error);
        refresh();
        return;
    }
    // The result brings the remaining words along with their stamp, so this file need not be read
    // again unless it has changed since.
    showWords(removal.file, removal.remaining);
    updateNote();
    updateRemoveButton();
    // What changed besides, in the other file or in this one since it was read.
    refreshIfChanged();
}

void MyWordsWindow::tellRemovalFailed(QWidget *parent, const QString &error)
{
    // Keeps one full stop between the sentences: an error ending in "." gets a space, one without
    // gets ". " before the closing sentence.
    const QString end = error.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
    Boxes::message(parent, error + end + QStringLiteral("Слово осталось на месте."),
                   QStringLiteral("Мои слова"));
}
