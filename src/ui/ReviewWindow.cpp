/*
 * Shows a review of one game as a list of words or of counts, built afresh from a source function
 * on each refresh. Both constructors end in the same widgets; the one for the running game adds
 * two functions, a dictionary lookup and a share text, and a review from the history does without
 * them. While the game goes on the list holds only counts by length; afterwards it holds the words
 * grouped by length. Code that uses the two functions tests for them first or is reached only when
 * they are set.
 */
#include "ReviewWindow.h"

#include "Announcement.h"
#include "DailyShare.h"
#include "Game.h"
#include "GameRank.h"
#include "PlainLabel.h"
#include "ProgramIcon.h"
#include "TitleBar.h"
#include "Twips.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"
#include "WordMeaning.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The backgrounds of the speakers' words; the second column names the
// speaker as well, so that the colour is never the only sign.
const QColor PlayerColour(200, 255, 200);
const QColor ComputerColour(200, 225, 255);
const QColor NobodyColour(255, 255, 255);

// There is no default label, so a compiler can warn when a new speaker has no text; Nobody leaves
// the switch and takes the last return.
QString speakerText(Speaker speaker)
{
    switch (speaker) {
    case Speaker::Player:
        return QStringLiteral("вы");
    case Speaker::Computer:
        return QStringLiteral("компьютер");
    case Speaker::Nobody:
        break;
    }
    return QStringLiteral("никто");
}

QColor speakerColour(Speaker speaker)
{
    switch (speaker) {
    case Speaker::Player:
        return PlayerColour;
    case Speaker::Computer:
        return ComputerColour;
    case Speaker::Nobody:
        break;
    }
    return NobodyColour;
}

} // namespace

// The source and both functions keep a reference to the game, so the game must outlive this
// window.
ReviewWindow::ReviewWindow(const Game &game, QWidget *mainWindow, const QScreen *screen)
    : ReviewWindow([&game] { return game.review(); }, QStringLiteral("Разбор игры"), mainWindow,
                   screen)
{
    m_holdsWord = [&game](const QString &word) { return game.holdsWord(word); };
    // An empty text stands for a game that is not of the word of the day, and refresh() hides the
    // share button by it.
    m_shareText = [&game](const GameReview &review) {
        if (!game.dailyDate().isValid())
            return QString();
        return DailyShare::text(
            {game.dailyDate(), game.dailyReplay(), game.dailyArchive(), review.hints}, review);
    };
    // The constructor delegated to has already refreshed once, but before the two functions above
    // were set. Without this second pass the share button would stay hidden and the words would
    // have no tooltips until the next refresh.
    refresh();
}

ReviewWindow::ReviewWindow(std::function<GameReview()> source, const QString &title, QWidget *owner,
                           const QScreen *screen)
    : QWidget(owner, WindowPlacement::SideWindowFlags | Qt::WindowMinimizeButtonHint)
    , m_source(std::move(source))
    , m_screen(screen)
{
    setObjectName(QStringLiteral("ReviewForm"));
    setWindowTitle(title);
    setWindowIcon(ProgramIcon::icon());
    // Closing the window deletes it, so nothing it shows is kept for the next opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFonts::msSansSerif(10));

    m_mainWord = plainLabel(this, "ReviewMainWord");
    m_mainWord->setFont(WindowFonts::timesNewRoman(14, true));
    m_summary = plainLabel(this, "Summary");
    m_rank = plainLabel(this, "Rank");
    m_longest = plainLabel(this, "Longest");
    m_longest->setFont(WindowFonts::msSansSerif(10, true));
    m_legend = plainLabel(this, "Legend");
    m_legend->setText(QStringLiteral("Во втором столбце — кто назвал слово: «вы» (зелёный фон), "
                                     "«компьютер» (голубой фон) или «никто» (белый фон). "
                                     "Щелчок по слову открывает его статью в Викисловаре."));

    m_words = new QTreeWidget(this);
    m_words->setObjectName(QStringLiteral("Words"));
    Announcement::describe(m_words, QStringLiteral("Слова главного слова"),
                           QStringLiteral("Слово и кто его назвал; щелчок по слову открывает "
                                          "его статью в Викисловаре"));
    m_words->setColumnCount(2);
    m_words->setHeaderLabels({QStringLiteral("Слово"), QStringLiteral("Кто назвал")});
    m_words->setRootIsDecorated(false);
    m_words->setItemsExpandable(false);
    m_words->setSelectionMode(QAbstractItemView::NoSelection);
    m_words->setUniformRowHeights(true);
    // The speaker's column as wide as its longest text, measured once: sizing
    // it to the contents would walk a thousand rows at every update.
    QHeaderView *header = m_words->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    const QFontMetrics metrics(m_words->font());
    int speakerWidth = 0;
    // refresh() switches this column's header between the two titles, so both are measured, along
    // with the longest speaker's name.
    for (const QString &t : {QStringLiteral("Кто назвал"), QStringLiteral("Ещё можно назвать"),
                             speakerText(Speaker::Computer)})
        speakerWidth = std::max(speakerWidth, metrics.horizontalAdvance(t));
    header->resizeSection(1, speakerWidth + 24);

    m_share = new QPushButton(QStringLiteral("Поделиться"), this);
    m_share->setObjectName(QStringLiteral("Share"));
    m_share->setAutoDefault(false);
    m_share->setToolTip(QStringLiteral("Скопировать итог слова дня без самих слов"));
    m_shared = plainLabel(this, "Shared");
    connect(m_share, &QPushButton::clicked, this, &ReviewWindow::share);

    auto *layout = new QVBoxLayout(this);
    for (QWidget *w : {static_cast<QWidget *>(m_mainWord), static_cast<QWidget *>(m_summary),
                       static_cast<QWidget *>(m_rank), static_cast<QWidget *>(m_longest),
                       static_cast<QWidget *>(m_legend), static_cast<QWidget *>(m_words)})
        layout->addWidget(w);
    // Only the list grows with the window; the labels keep the height they need.
    layout->setStretchFactor(m_words, 1);
    auto *shareRow = new QHBoxLayout;
    shareRow->addWidget(m_share);
    shareRow->addWidget(m_shared, 1);
    layout->addLayout(shareRow);

    // A click on a word, or its context menu, looks it up.
    connect(m_words, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        const QString word = wordOf(item);
        if (column == 0 && !word.isEmpty())
            WordMeaning::open(this, word);
    });
    // The row's first column is taken whichever one was clicked, since the speaker's column does
    // not hold the word.
    WordMeaning::addMenu(m_words, [this](const QModelIndex &index) {
        return wordOf(m_words->itemFromIndex(index.siblingAtColumn(0)));
    });

    WindowPlacement::closeOnEscape(this);

    refresh();
}

void ReviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the window again, after minimising for instance, must not undo the size and place
    // the player gave it.
    if (m_placed)
        return;
    m_placed = true;
    // Most of the screen high, at its right edge, where it leaves the button
    // column and the entry box free.
    WindowPlacement::sizeAndCentre(this, m_screen, 0.7f);
    const QRect area = Twips::screenArea(m_screen);
    // Wide enough for its title, which names a past game's word and date,
    // with room for the frame's icon and buttons; never wider than the screen.
    const int titled = std::min(TitleBar::widthFor(windowTitle()), area.width() * 19 / 20);
    // resize() takes the size without the frame, while the wanted width includes it, so the
    // frame's share is taken off. With a wanted width of 600, a frame of 500 and an inside of 484,
    // the frame adds 16 and the window is resized to 584.
    if (frameGeometry().width() < titled)
        resize(titled - (frameGeometry().width() - width()), height());
    // QRect::right() is the last pixel inside the area, hence the one added. On an area from 0 to
    // 1919 a frame 500 wide is moved to 1420 and ends exactly at the edge.
    move(area.right() + 1 - frameGeometry().width(), y());
}

QString ReviewWindow::wordOf(const QTreeWidgetItem *item) const
{
    // Words are the rows under a length; a word said that the dictionary no
    // longer holds has nothing to look up.
    if (!item || !item->parent() || !(m_holdsWord && m_holdsWord(item->text(0))))
        return {};
    return item->text(0);
}

// The button that leads here is visible only when refresh() got a text from m_shareText, so the
// function is set by then.
void ReviewWindow::share()
{
    // From the review, which keeps the game's words and points once the
    // board is cleared for the next.
    QGuiApplication::clipboard()->setText(m_shareText(m_source()));
    m_shared->setText(QStringLiteral("Итог скопирован: вставьте его, куда хотите."));
}

void ReviewWindow::refresh()
{
    const GameReview review = m_source();
    m_mainWord->setText(review.mainWord);
    // The text is made here only to see whether there is one: the game must be over, the window
    // must have a share function, and that function must return something.
    const bool daily = review.over && m_shareText && !m_shareText(review).isEmpty();
    m_share->setVisible(daily);
    m_shared->setVisible(daily);
    // The note about copying belongs to the result shown before, so a refresh removes it.
    m_shared->clear();

    // Painting is held back until the rows are complete, so the list does not flicker while it is
    // emptied and filled.
    m_words->setUpdatesEnabled(false);
    m_words->clear();
    QList<QTreeWidgetItem *> groups;
    QFont bold = m_words->font();
    bold.setBold(true);

    if (!review.over) {
        // The counts alone: where to look, not what to find.
        m_summary->setText(review.remainingText());
        m_rank->hide();
        m_longest->hide();
        m_legend->hide();
        m_words->setHeaderLabels({QStringLiteral("Длина"), QStringLiteral("Ещё можно назвать")});
        // These rows have no parent, so wordOf() finds nothing in them to look up.
        for (const auto &[length, count] : review.unsaidByLength()) {
            auto *item =
                new QTreeWidgetItem({GameReview::letterCount(length), QString::number(count)});
            groups << item;
        }
        m_words->addTopLevelItems(groups);
    } else {
        m_summary->setText(review.summaryText());
        m_rank->setText(GameRank::summary(review));
        m_rank->show();
        m_longest->setText(review.longestUnsaidText());
        m_longest->show();
        m_legend->show();
        m_words->setHeaderLabels({QStringLiteral("Слово"), QStringLiteral("Кто назвал")});
        QTreeWidgetItem *group = nullptr;
        // No word has this length, so the first word always opens a group and the null pointer
        // above is never used as a parent.
        qsizetype groupLength = -1;
        for (const SaidWord &w : review.words) {
            // A heading is added whenever the length differs from the word before, which relies on
            // words of one length standing together. Lengths 7, 7, 5 give two groups; 7, 5, 7
            // would give three.
            if (w.text.size() != groupLength) {
                groupLength = w.text.size();
                group = new QTreeWidgetItem({GameReview::letterCount(groupLength)});
                group->setFont(0, bold);
                group->setFlags(Qt::ItemIsEnabled);
                groups << group;
            }
            auto *item = new QTreeWidgetItem(group, {w.text, speakerText(w.speaker)});
            const QColor colour = speakerColour(w.speaker);
            item->setBackground(0, colour);
            item->setBackground(1, colour);
            // The backgrounds are fixed pale colours, so the text is fixed too; a dark theme's
            // light text would be hard to read on them.
            item->setForeground(0, Qt::black);
            item->setForeground(1, Qt::black);
            if (m_holdsWord && m_holdsWord(w.text))
                item->setToolTip(0, WordMeaning::menuText(w.text));
        }
        // The groups go in with their words already under them, in one insertion instead of one
        // for each row. Expanding comes after, since it works on rows the tree holds.
        m_words->addTopLevelItems(groups);
        m_words->expandAll();
    }
    // No row is current, so none is drawn as if picked out.
    m_words->setCurrentIndex(QModelIndex());
    m_words->setUpdatesEnabled(true);
    Q_EMIT refreshed();
}
