#include "MyWordsWindow.h"

#include "Boxes.h"
#include "Game.h"
#include "OwnWords.h"
#include "ProgramIcon.h"
#include "Twips.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kWordsFile = QStringLiteral("words.dat");
const QString kMainWordsFile = QStringLiteral("mwords.dat");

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

// A dialog by its window type, as the review: the window system keeps only
// dialogs and tool windows in front of the window they belong to.
MyWordsWindow::MyWordsWindow(Game &game, const QString &deliveredFolder, QWidget *mainWindow,
                             const QScreen *screen)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
    , m_game(game)
    , m_deliveredFolder(deliveredFolder)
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

    // Esc closes it, as it closes a dialog.
    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    refresh();
}

MyWordsWindow::~MyWordsWindow()
{
    // A list being taken down still tells of its selection going; by then
    // the rest of the window may be gone.
    for (QListWidget *list : {m_words, m_mainWords})
        disconnect(list, nullptr, this, nullptr);
}

QString MyWordsWindow::deliveredPath(const QString &fileName) const
{
    return m_deliveredFolder.isEmpty() ? QString() : QDir(m_deliveredFolder).filePath(fileName);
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
    for (const QString &name : {kWordsFile, kMainWordsFile}) {
        const QFileInfo info(m_game.filePath(name));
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
    const auto fill = [&](QListWidget *list, const QString &fileName) {
        const QListWidgetItem *current = list->currentItem();
        const QString selected = current && current->isSelected() ? current->text() : QString();
        list->clear();
        if (m_deliveredFolder.isEmpty())
            return;
        const OwnWords::ListResult own =
            OwnWords::list(m_game.filePath(fileName), deliveredPath(fileName));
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
        fill(m_words, kWordsFile);
        fill(m_mainWords, kMainWordsFile);
    }
    if (m_deliveredFolder.isEmpty())
        notes << QStringLiteral("Не найдены файлы, поставленные с игрой, и свои слова не отличить "
                                "от поставленных.");
    else if (m_words->count() == 0 && m_mainWords->count() == 0 && notes.isEmpty())
        notes << QStringLiteral("Вы ещё не добавили ни одного слова.");
    m_note->setText(notes.join(u'\n'));
    m_note->setVisible(!notes.isEmpty());
    m_remove->setEnabled(!m_words->selectedItems().isEmpty() ||
                         !m_mainWords->selectedItems().isEmpty());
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
    const QString fileName = fromWords ? kWordsFile : kMainWordsFile;
    const QString question =
        fromWords ? QStringLiteral("Удалить слово «%1» из словаря?").arg(word)
                  : QStringLiteral("Удалить слово «%1» из списка главных слов?").arg(word);
    if (!Boxes::question(this, question, QStringLiteral("Мои слова")))
        return;
    const OwnWords::RemoveResult removed =
        OwnWords::remove(m_game.filePath(fileName), deliveredPath(fileName), word);
    if (!removed.ok) {
        const QString end =
            removed.error.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ");
        Boxes::message(this, removed.error + end + QStringLiteral("Слово осталось на месте."),
                       QStringLiteral("Мои слова"));
        refresh();
        return;
    }
    // The running game no longer knows it; the main words are read afresh
    // at every start anyway.
    if (fromWords)
        m_game.forgetWord(word);
    refresh();
}
