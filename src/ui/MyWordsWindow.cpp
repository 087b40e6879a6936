#include "MyWordsWindow.h"

#include "Boxes.h"
#include "Game.h"
#include "OwnWords.h"
#include "ProgramIcon.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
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

    m_note = makeLabel(this, "Note", QString());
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
    layout->addWidget(makeLabel(this, "WordsCaption",
                                QStringLiteral("Слова, которые вы записали в словарь (words.dat), "
                                               "последние внизу:")));
    layout->addWidget(m_words, 2);
    layout->addWidget(makeLabel(this, "MainWordsCaption",
                                QStringLiteral("Главные слова, которые вы добавили на простом "
                                               "уровне (mwords.dat):")));
    layout->addWidget(m_mainWords, 1);
    layout->addWidget(makeLabel(this, "Hint",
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

QString MyWordsWindow::filesStamp() const
{
    QString stamp;
    for (Game::OwnFile file : {Game::OwnFile::Words, Game::OwnFile::MainWords}) {
        const QFileInfo info(m_game.ownFilePath(file));
        stamp += QString::number(info.size()) + u' ' +
                 QString::number(info.lastModified().toMSecsSinceEpoch()) + u';';
    }
    return stamp;
}

void MyWordsWindow::refreshIfChanged()
{
    if (filesStamp() != m_stamp)
        refresh();
}

void MyWordsWindow::refresh()
{
    m_stamp = filesStamp();
    QStringList notes;
    const auto fill = [&](QListWidget *list, Game::OwnFile file) {
        const QListWidgetItem *current = list->currentItem();
        const QString selected = current && current->isSelected() ? current->text() : QString();
        list->clear();
        if (m_game.folders().delivered.isEmpty())
            return;
        const OwnWords::ListResult own = m_game.ownWords(file);
        if (!own.ok) {
            notes << own.error;
            return;
        }
        list->addItems(own.words);
        const QList<QListWidgetItem *> again = list->findItems(selected, Qt::MatchExactly);
        if (!selected.isEmpty() && !again.isEmpty())
            list->setCurrentItem(again.constFirst());
        else
            list->setCurrentRow(-1);
    };
    {
        const QSignalBlocker wordsBlocked(m_words);
        const QSignalBlocker mainBlocked(m_mainWords);
        fill(m_words, Game::OwnFile::Words);
        fill(m_mainWords, Game::OwnFile::MainWords);
    }
    if (m_game.folders().delivered.isEmpty())
        notes << QStringLiteral("Не найдены файлы, поставленные с игрой, и свои слова не отличить "
                                "от поставленных.");
    else if (m_words->count() == 0 && m_mainWords->count() == 0 && notes.isEmpty())
        notes << QStringLiteral("Вы ещё не добавили ни одного слова.");
    m_note->setText(notes.join(u'\n'));
    m_note->setVisible(!notes.isEmpty());
    updateRemoveButton();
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
    m_remove->setEnabled(!m_words->selectedItems().isEmpty() ||
                         !m_mainWords->selectedItems().isEmpty());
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
    // The game forgets a dictionary word at once and tells this window,
    // which reads the files again then.
    const OwnWords::RemoveResult removed =
        m_game.removeOwnWord(fromWords ? Game::OwnFile::Words : Game::OwnFile::MainWords, word);
    if (!removed.ok) {
        const QString end =
            removed.error.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
        Boxes::message(this, removed.error + end + QStringLiteral("Слово осталось на месте."),
                       QStringLiteral("Мои слова"));
        refresh();
        return;
    }
    refreshIfChanged();
}
