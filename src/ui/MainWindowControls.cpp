// The main window's controls: made, described, put in the keyboard's order
// and laid out on the screen.
#include "MainWindow.h"

#include "Announcement.h"
#include "Announcer.h"
#include "BoardColours.h"
#include "EnterClicksButton.h"
#include "FocusRing.h"
#include "Game.h"
#include "LastEntry.h"
#include "NextWordLabel.h"
#include "SoundCues.h"
#include "WindowFonts.h"
#include "WordMeaning.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace BoardColours;

namespace {

// F1 to F6 are taken (about, new game, review, own words, statistics, the
// day's word): the pass comes after them.
constexpr Qt::Key PassKey = Qt::Key_F7;
constexpr Qt::Key HonourBoardKey = Qt::Key_F8;

// Labels draw their text from the top of their box, as they are laid out.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour,
                  const QFont &font, bool centred)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    setTextColour(label, colour);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A frame of two pixels and a blank of one on either side of the caption.
void fitCaption(QPushButton *button)
{
    button->setFont(
        WindowFonts::fitting(WindowFonts::windowDefault(), button->text(), button->width() - 6));
}

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(WindowFonts::msSansSerif(12));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every entry is one line in the one font. Saying so spares the list a
    // walk over all its entries each time the newest is scrolled into view,
    // which a game played out to its end does a thousand times.
    list->setUniformItemSizes(true);
    setBaseColour(list, LightYellow);
    return list;
}

} // namespace

void MainWindow::createControls()
{
    // Created first, so that it stays behind every other control.
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setScaledContents(true);

    m_mainWord = makeLabel(this, "MainWord", QStringLiteral("Нажмите кнопку \"Новая игра\"..."),
                           Yellow, WindowFonts::timesNewRoman(27.75, true), true);
    m_playerCaption = makeLabel(this, "Label1", QStringLiteral("ВЫ:"), Green,
                                WindowFonts::msSansSerif(18), false);
    m_computerCaption = makeLabel(this, "Label2", QStringLiteral("КОМПЬЮТЕР:"), Green,
                                  WindowFonts::msSansSerif(18), false);
    m_playerWords = makeList(this, "List1");
    m_computerWords = makeList(this, "List2");
    LastEntry::followOnFocus(m_playerWords);
    LastEntry::followOnFocus(m_computerWords);
    // Beyond the board's own behaviour: a word of either list can be looked up
    // from its context menu; a click still only picks it out.
    for (QListWidget *l : {m_playerWords, m_computerWords}) {
        WordMeaning::addMenu(l, [this](const QModelIndex &index) {
            const QString word = index.data().toString();
            return m_game->holdsWord(word) ? word : QString();
        });
    }
    m_newGameButton = makeButton(this, "NewGame", QStringLiteral("Новая игра"));

    m_countdown = makeLabel(this, "BTime", QString(), Red, WindowFonts::msSansSerif(24), true);
    m_countdown->setAutoFillBackground(true);
    {
        QPalette palette = m_countdown->palette();
        palette.setColor(QPalette::Window, Yellow);
        m_countdown->setPalette(palette);
    }
    m_countdown->hide();

    m_sayButton = makeButton(this, "Say", QStringLiteral("Сказать слово"));
    m_passButton = makeButton(this, "Pass", QStringLiteral("Пропускаю ход"));
    m_passButton->setToolTip(QStringLiteral("Пропускаю ход (%1)")
                                 .arg(QKeySequence(PassKey).toString(QKeySequence::NativeText)));
    m_newGameButton->setToolTip(QStringLiteral("Новая игра (F2)"));
    m_finishButton = makeButton(this, "Finish", QStringLiteral("Закончить игру"));
    m_finishButton->setToolTip(
        QStringLiteral("Закончить игру (Ctrl+E, в русской раскладке Ctrl+У)"));
    m_honourBoardButton = makeButton(this, "Record", QStringLiteral("Таблица рекордов"));
    m_honourBoardButton->setToolTip(QStringLiteral("Таблица рекордов (F8)"));
    m_aboutButton = makeButton(this, "About", QStringLiteral("О программе..."));
    m_aboutButton->setToolTip(QStringLiteral("О программе (F1)"));
    m_soundSwitch = makeButton(this, "Snd", QStringLiteral("Звук!"));
    // Beyond the board's own controls, in the free parts of the button
    // column: a button for each row of the table, its key as its Click.
    for (const ExtraButton &row : extraButtons()) {
        QPushButton *b = makeButton(this, row.name, row.text);
        b->setToolTip(QStringLiteral("%1 (%2)").arg(
            row.text, QKeySequence(row.key).toString(QKeySequence::NativeText)));
        if (!row.description.isEmpty())
            Announcement::describe(b, row.text, row.description);
        connect(b, &QPushButton::clicked, this, row.slot);
        auto *shortcut = new QShortcut(QKeySequence(row.key), this);
        connect(shortcut, &QShortcut::activated, this, row.slot);
        if (row.slot == &MainWindow::hint) {
            m_hintButton = b;
            b->setEnabled(false); // no game yet
        }
        m_extraButtons << b;
    }
    m_wordBoxCaption = makeLabel(this, "Label3", QStringLiteral("Введите слово..."), Green,
                                 WindowFonts::msSansSerif(13.5), false);
    m_playerScore = makeLabel(this, "Score1", QStringLiteral("Очки: 0"), Red,
                              WindowFonts::msSansSerif(13.5), false);
    m_computerScore = makeLabel(this, "Score2", QStringLiteral("Очки: 0"), Red,
                                WindowFonts::msSansSerif(13.5), false);

    m_wordBox = new QLineEdit(this);
    m_wordBox->setObjectName(QStringLiteral("myword"));
    m_wordBox->setFont(WindowFonts::msSansSerif(12));
    setBaseColour(m_wordBox, LightYellow);
    m_wordBox->installEventFilter(this);

    m_yesButton = makeButton(this, "Yes", QStringLiteral("ДА"));
    m_yesButton->hide();
    m_noButton = makeButton(this, "No", QStringLiteral("НЕТ"));
    m_noButton->hide();

    m_status = makeLabel(this, "Status", QStringLiteral("Нажмите кнопку \"Новая игра\""), Black,
                         WindowFonts::timesNewRoman(24), true);
    m_rank = makeLabel(this, "Rank", QString(), Yellow, WindowFonts::msSansSerif(13.5), false);
    m_rank->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rank->hide();

    // Beyond the board: the time to the next word of the day, beside the
    // computer's caption while the day's game is on the board.
    m_nextWord = new NextWordLabel(this);
    m_nextWord->setObjectName(QStringLiteral("NextWord"));
    m_nextWord->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nextWord->setFitted(WindowFonts::msSansSerif(10));
    setTextColour(m_nextWord, White);
    m_nextWord->hide();

    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setObjectName(QStringLiteral("Blitz"));
    m_openingTimer = new QTimer(this);
    m_openingTimer->setObjectName(QStringLiteral("Timer"));
    m_sounds = new SoundCues(this, SoundCues::libraryCandidates(), SoundCues::Linking::WhenAsked);
    m_announcer = new Announcer(this);

    EnterClicksButton::installOn(this);
    describeControls();

    // The tab order is set once the controls have their places.
    m_playerWords->setFocus();
    FocusRing::installOn(this);

    connect(m_newGameButton, &QPushButton::clicked, this, &MainWindow::newGame);
    connect(m_sayButton, &QPushButton::clicked, this, [this] { thenTypeAgain(&MainWindow::say); });
    connect(m_yesButton, &QPushButton::clicked, this,
            [this] { thenTypeAgain(&MainWindow::answerYes); });
    connect(m_noButton, &QPushButton::clicked, this,
            [this] { thenTypeAgain(&MainWindow::answerNo); });
    connect(m_passButton, &QPushButton::clicked, this,
            [this] { callGame([this] { m_game->pass(); }); });
    // Keys for the board's buttons, each as its Click.
    for (const auto &[key, target] :
         {std::pair{Qt::Key_F1, m_aboutButton}, std::pair{Qt::Key_F2, m_newGameButton},
          std::pair{PassKey, m_passButton}, std::pair{HonourBoardKey, m_honourBoardButton}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, target, &QPushButton::click);
    }
    connect(m_finishButton, &QPushButton::clicked, this, &MainWindow::finishGame);
    for (const QKeyCombination keys : FinishKeys) {
        auto *finishKey = new QShortcut(QKeySequence(keys), this);
        connect(finishKey, &QShortcut::activated, this, &MainWindow::finishGame);
    }
    // Escape answers the question as НЕТ does, while it is asked.
    m_noKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_noKey->setEnabled(false);
    connect(m_noKey, &QShortcut::activated, m_noButton, &QPushButton::click);
    connect(m_honourBoardButton, &QPushButton::clicked, this, &MainWindow::showHonourBoard);
    connect(m_aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(m_soundSwitch, &QPushButton::clicked, this, &MainWindow::toggleSound);
    connect(m_countdownTimer, &QTimer::timeout, this,
            [this] { callGame([this] { m_game->countdownTick(); }); });
    connect(m_openingTimer, &QTimer::timeout, this,
            [this] { callGame([this] { m_game->openingMove(); }); });
}

void MainWindow::describeControls()
{
    using Announcement::describe;
    describe(m_background, QStringLiteral("Звёздное небо"), QStringLiteral("Фон окна"));
    describe(
        m_mainWord, m_mainWord->text(),
        QStringLiteral("Главное слово, из букв которого составляются слова; после игры её итог"));
    describe(m_playerWords, QStringLiteral("Ваши слова"),
             QStringLiteral("Слова, которые вы сказали в этой игре"));
    describe(m_computerWords, QStringLiteral("Слова компьютера"),
             QStringLiteral("Слова, которые компьютер сказал в этой игре"));
    describe(m_wordBox, QStringLiteral("Ваше слово"),
             QStringLiteral("Введите слово и нажмите Enter"));
    describe(m_countdown, QStringLiteral("Секунд на ход"),
             QStringLiteral("Сколько секунд осталось на ваш ход"));
    describe(m_playerScore, QStringLiteral("Вы. ") + m_playerScore->text());
    describe(m_computerScore, QStringLiteral("Компьютер. ") + m_computerScore->text());
    describe(m_status, m_status->text(), QStringLiteral("Строка состояния"));
    describe(m_rank, QStringLiteral("Ранг"),
             QStringLiteral("Ранг сыгранной игры: доля возможных очков, которую набрали вы"));
    describe(m_sayButton, m_sayButton->text(), QStringLiteral("Сказать слово из поля ввода"));
    describe(m_yesButton, m_yesButton->text(), QStringLiteral("Записать слово в словарь"));
    describe(m_noButton, m_noButton->text(), QStringLiteral("Не записывать слово"));
    describe(m_soundSwitch, m_soundSwitch->text(), QStringLiteral("Включить или выключить звук"));
}

void MainWindow::orderTabs()
{
    // The board's own order; the column's buttons below, each with the place it stands at.
    QList<QWidget *> chain{m_playerWords,   m_computerWords,     m_sayButton,  m_wordBox,
                           m_newGameButton, m_yesButton,         m_noButton,   m_passButton,
                           m_aboutButton,   m_honourBoardButton, m_soundSwitch};
    const QList<QWidget *> column{m_newGameButton,     m_sayButton,   m_passButton,
                                  m_honourBoardButton, m_aboutButton, m_soundSwitch};
    // Every button beyond the board's own comes right after the column's
    // button above it, below those added there that stand higher; one above
    // the whole column, right before the column's first button.
    QList<QWidget *> added;
    for (QPushButton *b : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (!chain.contains(b))
            added << b;
    std::stable_sort(added.begin(), added.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    for (QWidget *b : std::as_const(added)) {
        const QWidget *above = nullptr;
        for (const QWidget *c : column)
            if (c->y() <= b->y() && (!above || c->y() > above->y()))
                above = c;
        // One above the whole column comes right before its first button.
        qsizetype at = above ? chain.indexOf(above) + 1 : chain.indexOf(column.constFirst());
        while (at < chain.size() && added.contains(chain.at(at)))
            ++at;
        chain.insert(at, b);
    }
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain.at(i), chain.at(i + 1));
}

void MainWindow::planLayout()
{
    const QScreen *scr = screen();
    const TwipsPerPixel tpp = Twips::perPixel(scr);
    m_twipsPerPixel = tpp;
    m_screenArea = Twips::screenArea(scr);
    const float W = static_cast<float>(m_screenArea.width()) * tpp.x;
    const float H = static_cast<float>(m_screenArea.height()) * tpp.y;

    m_layout = MainWindowLayout::forScreen(W, H, tpp.x, tpp.y, extraButtonStrips());
}

void MainWindow::layOut()
{
    const TwipsPerPixel &tpp = m_twipsPerPixel;
    const MainWindowLayout &l = m_layout;
    const auto place = [&tpp](QWidget *w, const TwipRect &r) {
        w->setGeometry(Twips::toPixels(r, tpp));
    };
    place(m_background, l.Image1);
    place(m_mainWord, l.MainWord);
    place(m_playerCaption, l.Label1);
    place(m_computerCaption, l.Label2);
    place(m_playerWords, l.List1);
    place(m_computerWords, l.List2);
    place(m_newGameButton, l.NewGame);
    place(m_countdown, l.BTime);
    place(m_sayButton, l.Say);
    place(m_passButton, l.Pass);
    place(m_finishButton, l.Finish);
    place(m_honourBoardButton, l.Record);
    place(m_aboutButton, l.About);
    place(m_soundSwitch, l.Snd);
    place(m_wordBoxCaption, l.Label3);
    place(m_playerScore, l.Score1);
    place(m_computerScore, l.Score2);
    place(m_wordBox, l.myword);
    place(m_yesButton, l.Yes);
    place(m_noButton, l.No);
    place(m_status, l.Status);
    place(m_nextWord, l.NextWord);
    place(m_rank, l.Rank);
    for (qsizetype i = 0; i < m_extraButtons.size(); ++i)
        place(m_extraButtons.at(i), l.extra.at(static_cast<std::size_t>(i)));

    for (QPushButton *b :
         {m_newGameButton, m_sayButton, m_passButton, m_finishButton, m_honourBoardButton,
          m_aboutButton, m_soundSwitch, m_yesButton, m_noButton})
        fitCaption(b);
    for (QPushButton *b : std::as_const(m_extraButtons))
        fitCaption(b);

    QFont banner = m_mainWord->font();
    banner.setPointSizeF(l.MainWordPoints);
    m_mainWord->setFont(banner);

    // Restored, the window keeps the size of the area it was laid out for.
    resize(m_screenArea.size());
}
