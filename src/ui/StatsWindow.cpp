/*
 * Shows the statistics of played games on four pages, and opens reviews, resets the record and
 * exports it. Reading the store, counting the collection, fetching a game's words and exporting
 * each run as a background job, whose end is queued back to the window's thread; only there are
 * members and widgets changed. A read goes through read(), readFinished() and showRead(), and is
 * either whole or adds just the newer games. The collection also needs the dictionary, so it may
 * stay pending until dictionaryReady() is called.
 */
#include "StatsWindow.h"

#include "Boxes.h"
#include "DayFigures.h"
#include "Dictionary.h"
#include "Game.h"
#include "HistoryCsv.h"
#include "HistoryStats.h"
#include "HistoryStore.h"
#include "HistoryTableModel.h"
#include "HistoryTexts.h"
#include "JobLatch.h"
#include "MarginChart.h"
#include "PlainLabel.h"
#include "ProgramIcon.h"
#include "RankPage.h"
#include "ReviewWindow.h"
#include "StatsTexts.h"
#include "TableFit.h"
#include "Twips.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The widest text of each of the history's columns.
const QStringList &historySamples()
{
    // One sample for each of the eight columns, in their order; a column added to the history
    // needs its sample at the same place.
    static const QStringList samples{QStringLiteral("00.00.0000 00:00"),
                                     QStringLiteral("Средне"),
                                     QStringLiteral("сильный"),
                                     QStringLiteral("НЕДОСТАТОЧНОСТЬ (слово дня, повтор)"),
                                     QStringLiteral("000"),
                                     QStringLiteral("000"),
                                     QStringLiteral("поражение"),
                                     QStringLiteral("прервана закрытием окна")};
    return samples;
}

} // namespace

// Builds the pages and the buttons, then starts the first read without waiting for it, so the
// window can appear at once with a line saying that it is reading.
StatsWindow::StatsWindow(HistoryStore &store, Game &game, QWidget *mainWindow,
                         const QScreen *screen)
    : QWidget(mainWindow, WindowPlacement::SideWindowFlags | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint)
    , m_store(store)
    , m_game(game)
    , m_screen(screen)
{
    setObjectName(QStringLiteral("StatsForm"));
    setWindowTitle(QStringLiteral("Статистика"));
    setWindowIcon(ProgramIcon::icon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFonts::msSansSerif(10));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("StatsPages"));
    tabs->setAccessibleName(QStringLiteral("Страницы статистики"));

    // The record.
    auto *record = new QWidget(tabs);
    m_summary = plainLabel(record, "StatsSummary");
    m_summary->setFont(WindowFonts::msSansSerif(10, true));
    m_tallies = new QTableWidget(0, int(StatsTexts::tallyHeaders().size()), record);
    m_tallies->setObjectName(QStringLiteral("Tallies"));
    m_tallies->setHorizontalHeaderLabels(StatsTexts::tallyHeaders());
    m_tallies->verticalHeader()->hide();
    m_tallies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tallies->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab goes on to the next control, as everywhere; the arrows walk the cells.
    m_tallies->setTabKeyNavigation(false);
    m_tallies->setAccessibleName(QStringLiteral("Итоги по уровням и силе компьютера"));
    m_tallies->setAccessibleDescription(
        QStringLiteral("Стрелки переходят по ячейкам, Tab — к следующему элементу"));
    m_tallies->setWordWrap(false);
    m_tallies->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_tallies->font()).height() +
                                                       6);
    m_tallies->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_dayFigures = new DayFigures(record);
    m_collection = plainLabel(record, "Collection");
    auto *recordLayout = new QVBoxLayout(record);
    recordLayout->addWidget(m_summary);
    recordLayout->addWidget(m_tallies);
    recordLayout->addWidget(m_dayFigures);
    recordLayout->addWidget(m_collection);
    recordLayout->addStretch(1);
    tabs->addTab(record, QStringLiteral("Итоги"));

    // The chart.
    auto *chartPage = new QWidget(tabs);
    m_chartCaption = plainLabel(chartPage, "ChartCaption");
    m_chartCaption->setText(
        QStringLiteral("Разница очков последних законченных игр (не больше %1), от давней слева "
                       "к последней справа. Победы — сплошные столбцы вверх от линии нуля, "
                       "поражения — штрихованные столбцы вниз, ничьи — чёрточки на линии.")
            .arg(HistoryStats::ChartGames));
    m_chart = new MarginChart(chartPage);
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addWidget(m_chartCaption);
    chartLayout->addWidget(m_chart, 1);
    tabs->addTab(chartPage, QStringLiteral("График"));

    // The history.
    auto *historyPage = new QWidget(tabs);
    m_model = new HistoryTableModel(this);
    m_history = new QTableView(historyPage);
    m_history->setObjectName(QStringLiteral("History"));
    m_history->setModel(m_model);
    m_history->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_history->setSelectionMode(QAbstractItemView::SingleSelection);
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->setWordWrap(false);
    m_history->setAccessibleName(QStringLiteral("Сыгранные игры, последняя первой"));
    m_history->setAccessibleDescription(
        QStringLiteral("Enter или двойной щелчок открывает разбор выбранной игры"));
    m_history->setTabKeyNavigation(false);
    m_history->verticalHeader()->hide();
    m_history->horizontalHeader()->setStretchLastSection(true);
    // Widths from the headers and a sample: fitting them to the contents
    // would read every row of a long history.
    TableFit::bySamples(historySamples())(m_history);
    // The widths are fitted once above and again whenever the table is resized, both times from
    // the same samples.
    TableFit::fitWhenResized(m_history, 7.0, TableFit::bySamples(historySamples()));
    auto *open = makeButton(historyPage, "OpenGame", QStringLiteral("Разбор выбранной игры"));
    auto *historyLayout = new QVBoxLayout(historyPage);
    historyLayout->addWidget(m_history, 1);
    historyLayout->addWidget(open, 0, Qt::AlignLeft);
    tabs->addTab(historyPage, QStringLiteral("История"));

    m_ranks = new RankPage(tabs);
    tabs->addTab(m_ranks, QStringLiteral("Ранги"));

    auto *reset = makeButton(this, "ResetStats", QStringLiteral("Сбросить статистику"));
    auto *exportButton = makeButton(this, "ExportCsv", QStringLiteral("Сохранить в CSV"));
    auto *close = makeButton(this, "CloseStats", QStringLiteral("Закрыть"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    connect(m_history, &QTableView::activated, this,
            [this](const QModelIndex &index) { openGame(index.row()); });
    connect(open, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_history->currentIndex();
        // The button can be pressed while no row is current, for instance with an empty history;
        // nothing is opened then.
        if (current.isValid())
            openGame(current.row());
    });
    connect(reset, &QPushButton::clicked, this, &StatsWindow::resetStats);
    connect(exportButton, &QPushButton::clicked, this, &StatsWindow::exportCsv);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    WindowPlacement::closeOnEscape(this);

    // Empty figures for today, so that m_stats is well defined until the first read replaces it.
    m_stats = HistoryStats::of({}, QDate::currentDate());
    m_summary->setText(QStringLiteral("Читаю статистику..."));
    read(true);
}

// A read under way is waited for here: its thread refers to nothing of the
// window's, and its query is short beside the whole read.
StatsWindow::~StatsWindow() = default;

ReviewWindow *StatsWindow::reviewWindow() const
{
    return m_review;
}

// Sizes and places the window the first time it is shown and leaves it to the player afterwards.
void StatsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Wide enough for the tallies' columns, on every screen the game fits.
    const TwipsPerPixel tpp = Twips::perPixel(m_screen);
    const QRect area = Twips::screenArea(m_screen);
    const float W = static_cast<float>(area.width()) * tpp.x;
    const float H = static_cast<float>(area.height()) * tpp.y;
    // In twips: nine tenths of the screen but at least 9000, and never over 95 per cent. At 15
    // twips a pixel, a screen 1920 wide gives 25920 twips or 1728 pixels; one 640 wide has 9600
    // twips, nine tenths of which is 8640, so 9000 is taken, or 600 pixels.
    const float width = std::min(W * 0.95f, std::max(W * 0.9f, 9000.0f));
    const float height = H * 0.8f;
    resize(Twips::toPixels(width, tpp.x), Twips::toPixels(height, tpp.y));
    WindowPlacement::centre(this, m_screen, width, height);
    // The tallies' columns, measured, now fit the width the window gives them.
    layout()->activate();
    TableFit::shrinkToWidth(m_tallies);
}

// Asks for the newer games only; read() makes it a whole read as long as none has succeeded.
void StatsWindow::refresh()
{
    read(false);
}

// Starts a background read: a whole one replaces everything shown, the other fetches what was kept
// since the newest id shown. Everything the thread needs is gathered here first, on the window's
// thread.
void StatsWindow::read(bool whole)
{
    // One read runs at a time, and requests made meanwhile are merged into a single one after it.
    // Two refreshes and one whole read asked for during a read lead to one more read, a whole one.
    if (m_reading) {
        m_readAgain = true;
        m_wholeAgain = m_wholeAgain || whole;
        return;
    }
    // The reading thread has a store of its own: a connection belongs to
    // the thread that made it.
    const QString folder = m_store.folder();
    const HistoryStore::Check check = m_store.readerCheck();
    const HistoryStore::Tell tell = m_store.teller();
    // Adding newer games needs figures to add them to, and there are none before the first
    // successful read.
    whole = whole || !m_everRead;
    // Zero stands both for no game and for a game without a valid end; the thread uses the same
    // rule, so that the two sides compare equal.
    const auto endOf = [](const StoredGame *g) {
        return g && g->game.endedAt.isValid() ? g->game.endedAt.toMSecsSinceEpoch() : 0;
    };
    // The game of the highest id shown and its end, and the newest's end.
    const StoredGame *last = m_model->highestId();
    const qint64 lastId = last ? last->id : 0;
    const qint64 lastEnd = endOf(last);
    const qint64 newestEnd = endOf(m_model->newest());
    // A whole read counts the collection too, where the dictionary is free:
    // its words as they are now, which the game's later changes leave alone.
    std::optional<CountableWords> countable;
    if (whole) {
        // No dictionary is given while it is busy; the read then brings no collection and
        // showRead() has it counted later.
        if (const Dictionary *dictionary = m_game.readyDictionary())
            countable = dictionary->countable();
    }
    // The work holds copies only and never the window itself; just the closing callback uses it,
    // to queue readFinished() on its own thread.
    m_reading = std::make_unique<BackgroundJob<Read>>(
        [folder, check, tell, whole, lastId, lastEnd, newestEnd, countable = std::move(countable)] {
            JobLatch::pass(JobLatch::Work::StatsReading);
            HistoryStore store(folder, tell, check);
            Read r;
            if (!whole) {
                // The game shown last and those kept since: where it is
                // still there as it was, the file is the one read before (a
                // game's ids only grow) and the newer ones are all that is
                // new; otherwise (a reset, moved aside) all is read again.
                QList<StoredGame> newer = store.gamesAfter(lastId - 1);
                r.fetched = newer.size();
                const auto endOf = [](const StoredGame &g) {
                    return g.game.endedAt.isValid() ? g.game.endedAt.toMSecsSinceEpoch() : 0;
                };
                const qsizetype same = newer.size() - 1;
                // The known game must come last, as the rows run from new to old. With 40 the
                // highest id shown, rows 42, 41, 40 pass when 40 has the same end and 41 ended no
                // earlier than the newest game shown; 40 is dropped, and 42 and 41 are new. If 41
                // ended earlier, after the clock was set back for instance, putting it on top
                // would break the order, so everything is read again.
                if (!store.readFailed() && same >= 0 && newer.at(same).id == lastId &&
                    endOf(newer.at(same)) == lastEnd &&
                    (same == 0 || endOf(newer.at(same - 1)) >= newestEnd)) {
                    newer.removeAt(same);
                    for (const StoredGame &g : std::as_const(newer))
                        for (const SaidWord &w : store.words(g.id))
                            if (w.speaker == Speaker::Player)
                                r.playerWords << w.text;
                    r.whole = false;
                    r.games = std::move(newer);
                    // Reading the words may fail after the games were read, so the failure is
                    // asked for once more; showRead() then leaves the figures as they are.
                    r.read = !store.readFailed();
                    return r;
                }
            }
            r.games = store.games();
            // Added and not assigned: the rows fetched by the check above count as read too.
            r.fetched += r.games.size();
            const QStringList said = store.playerWords();
            // A word said in several games counts once in the collection, so repeats are dropped
            // before the counting.
            const QSet<QString> distinct(said.cbegin(), said.cend());
            r.playerWords = QStringList(distinct.cbegin(), distinct.cend());
            r.stats = HistoryStats::of(r.games, QDate::currentDate());
            r.read = !store.readFailed();
            if (countable) {
                r.collection = HistoryStats::collection(r.playerWords, *countable);
                // The key tells showRead() which dictionary the count was made with.
                r.collectionKey = countable->key;
            }
            return r;
        },
        [this] {
            QMetaObject::invokeMethod(this, &StatsWindow::readFinished, Qt::QueuedConnection);
        });
}

// Takes over a finished read on the window's thread, shows it, and starts the one asked for
// meanwhile, if any.
void StatsWindow::readFinished()
{
    if (!m_reading || !m_reading->isReady())
        return;
    Read r = m_reading->take();
    // The job is let go before anything is shown, so a refresh() called by a listener of
    // readShown() starts a read instead of being put off.
    m_reading.reset();
    showRead(std::move(r));
    Q_EMIT readShown();
    if (m_readAgain) {
        const bool whole = m_wholeAgain;
        // The flags are cleared before the new read, so that they then stand only for requests
        // made while it runs.
        m_readAgain = m_wholeAgain = false;
        read(whole);
    }
}

// Applies a read to the window. After a failed one the earlier figures stay; a whole one replaces
// the figures, the words and the rows; any other is added to them.
void StatsWindow::showRead(Read r)
{
    m_gamesRead += r.fetched;
    if (!r.read) {
        // What is kept but cannot be read now is never shown as no games.
        if (!m_everRead)
            m_summary->setText(QStringLiteral("Статистику не удалось прочитать."));
        return;
    }
    const bool first = !m_everRead;
    m_everRead = true;
    if (r.whole) {
        m_stats = std::move(r.stats);
        m_playerWords = QSet<QString>(r.playerWords.cbegin(), r.playerWords.cend());
        m_model->setGames(std::move(r.games));
        // Counted against the dictionary as it was when the read began; if it
        // changed since, or was busy then, it is counted again.
        const Dictionary *dictionary = m_game.readyDictionary();
        // The count that came with the read is used only if the dictionary is free and still has
        // the same content, and no other count is running, whose older result would later
        // overwrite this one. Otherwise fillCollection() counts afresh.
        if (r.collection && !m_counting && dictionary &&
            r.collectionKey == dictionary->contentKey()) {
            m_collectionCount = *r.collection;
            m_collectionPending = false;
        } else {
            fillCollection();
        }
    } else {
        // Nothing was kept since the last read, so the tables and the chart need no refilling.
        if (r.games.isEmpty() && !first)
            return;
        const QDate today = QDate::currentDate();
        // The games come newest first but are added oldest first, because runs depend on the
        // order. After a loss followed by a win, the win must be added last for the current run to
        // be one.
        for (auto it = r.games.crbegin(); it != r.games.crend(); ++it)
            m_stats.add(*it, today);
        m_model->prepend(r.games);
        const Dictionary *dictionary = m_game.readyDictionary();
        HistoryStats::Collection &c = m_collectionCount;
        // Adding word by word works only on a finished count made with a dictionary of this size;
        // while one is pending, m_collectionCount is not up to date.
        if (!dictionary || m_collectionPending || c.dictionaryWords != dictionary->totalCount()) {
            // The dictionary changed since, or is still to come: every word
            // is looked up again.
            for (const QString &w : std::as_const(r.playerWords))
                m_playerWords.insert(w);
            fillCollection();
        } else {
            for (const QString &w : std::as_const(r.playerWords)) {
                // A word from an earlier game, or from earlier in this same read, is already in
                // the figures.
                if (m_playerWords.contains(w))
                    continue;
                m_playerWords.insert(w);
                ++c.words;
                // The longest word wins, and among equally long ones the first in order, so the
                // result does not depend on which was said first.
                if (w.size() > c.longest.size() || (w.size() == c.longest.size() && w < c.longest))
                    c.longest = w;
                c.inDictionary += dictionary->contains(w) ? 1 : 0;
            }
        }
    }
    fillTallies(m_stats);
    fillSummaries(m_stats);
    m_chart->setMargins(m_stats.recentMargins);
    m_ranks->showStats(m_stats);
}

// Marks the collection as pending and counts it in the background if the dictionary is free. It
// changes no text itself: a caller shows the state with fillSummaries().
void StatsWindow::fillCollection()
{
    // Never waits for a load or a finish on the window's thread: counted
    // when the game says its dictionary is free (dictionaryReady).
    const Dictionary *dictionary = m_game.readyDictionary();
    m_collectionPending = true;
    if (!dictionary)
        return;
    // A count under way has an older copy of the words, so its result will be dropped and a new
    // count started when it ends.
    if (m_counting) {
        m_countAgain = true;
        return;
    }
    m_counting = std::make_unique<BackgroundJob<HistoryStats::Collection>>(
        [words = QStringList(m_playerWords.cbegin(), m_playerWords.cend()),
         countable = dictionary->countable()] {
            return HistoryStats::collection(words, countable);
        },
        [this] {
            QMetaObject::invokeMethod(this, &StatsWindow::collectionCounted, Qt::QueuedConnection);
        });
}

// Takes over a finished count. The collection stays pending, and its text with it, until a count
// ends with no newer one asked for.
void StatsWindow::collectionCounted()
{
    if (!m_counting || !m_counting->isReady())
        return;
    m_collectionCount = m_counting->take();
    m_counting.reset();
    if (m_countAgain) {
        // Words or the dictionary changed while it counted.
        m_countAgain = false;
        fillCollection();
        return;
    }
    m_collectionPending = false;
    fillSummaries(m_stats);
}

// To be called when the game's dictionary becomes free. Before the first read there are no words
// to count, and that read will see to the collection itself.
void StatsWindow::dictionaryReady()
{
    if (!m_collectionPending || !m_everRead)
        return;
    fillCollection();
    fillSummaries(m_stats);
}

void StatsWindow::fillTallies(const HistoryStats &stats)
{
    QList<QStringList> rows;
    for (const HistoryStats::Tally &t : stats.tallies)
        rows << StatsTexts::tallyRow(t, HistoryTexts::level(t.level),
                                     HistoryTexts::strength(t.strength));
    // The sum over all levels is the last row and has no strength of its own.
    rows << StatsTexts::tallyRow(stats.total, QStringLiteral("Все уровни"), QString());
    // The rows must exist first, since setItem() ignores a place outside the table.
    m_tallies->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            // The first two columns are words; the rest are figures, aligned right so that their
            // digits line up.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_tallies->setItem(r, c, item);
        }
    }
    m_tallies->resizeColumnsToContents();
    // Before the first showing the table does not have its final width yet; showEvent() does the
    // fitting then.
    if (m_placed)
        TableFit::shrinkToWidth(m_tallies);
}

void StatsWindow::fillSummaries(const HistoryStats &stats)
{
    m_summary->setText(StatsTexts::summary(stats.total));
    m_dayFigures->showDaily(stats.daily);
    m_collection->setText(m_collectionPending ? StatsTexts::collectionPending()
                                              : StatsTexts::collection(m_collectionCount));
}

// Reads the words of the game in a row on a background thread and opens its review when they are
// in. A row outside the table is ignored.
void StatsWindow::openGame(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy of the game is kept, since its row may have moved or gone by the time the words
    // arrive.
    m_reviewed = m_model->game(row);
    const QString folder = m_store.folder();
    const HistoryStore::Check check = m_store.readerCheck();
    const qint64 id = m_reviewed.id;
    // A later choice while the words are read is the one opened.
    m_wordsReading.reset();
    m_wordsReading = std::make_unique<BackgroundJob<QList<SaidWord>>>(
        [folder, check, id] {
            JobLatch::pass(JobLatch::Work::StatsReading);
            return HistoryStore(folder, {}, check).words(id);
        },
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // A call queued by a job since replaced finds the new job unfinished and
                    // leaves it alone. If the new one is ready, it is taken here, and its own call
                    // later finds nothing.
                    if (!m_wordsReading || !m_wordsReading->isReady())
                        return;
                    const QList<SaidWord> said = m_wordsReading->take();
                    m_wordsReading.reset();
                    const QString mainWord = m_reviewed.game.mainWord;
                    const QString title =
                        QStringLiteral("Разбор игры: %1, %2")
                            .arg(mainWord, m_reviewed.game.endedAt.toLocalTime().toString(
                                               QStringLiteral("dd.MM.yyyy HH:mm")));
                    // One review is open at a time; the one before gives way to the new.
                    delete m_review;
                    // A local reference lets the review's source capture the game alone and not
                    // this window.
                    Game &game = m_game;
                    const int hints = m_reviewed.game.hints;
                    // After the game, by the dictionary as it is now.
                    m_review = new ReviewWindow(
                        [&game, mainWord, said, hints] {
                            GameReview review =
                                GameReview::build(game.dictionary(), mainWord, said, true);
                            // build() is not given the hints, so they are set afterwards from the
                            // stored game.
                            review.hints = hints;
                            return review;
                        },
                        title, this, m_screen);
                    WindowPlacement::bringToFront(m_review);
                },
                Qt::QueuedConnection);
        });
}

// Asks first, closes the open review, and has the reset done through m_clear; without such a
// function it reports a failure.
void StatsWindow::resetStats()
{
    if (!Boxes::question(this,
                         QStringLiteral("Забыть все сыгранные игры и начать статистику заново? "
                                        "Таблица рекордов останется прежней."),
                         QStringLiteral("Сбросить статистику"), true))
        return;
    delete m_review;
    // The answer may come after this window was closed and deleted; the guarded pointer is null
    // then and nothing is done.
    const auto done = [self = QPointer<StatsWindow>(this)](bool cleared) {
        if (!self)
            return;
        if (!cleared)
            Boxes::message(self, QStringLiteral("Статистику не удалось сбросить."));
        // Read whole in either case, so that the window shows what the store really holds now.
        self->read(true);
    };
    // The writer resets it: this window waits for no lock.
    if (m_clear)
        m_clear(done);
    else
        done(false);
}

// Writes all games with their words to a CSV file and returns an empty string on success, or the
// message for the player. It opens its own store because it runs on the export's thread.
QString StatsWindow::exportTo(const QString &path) const
{
    const HistoryStore store(m_store.folder(), {}, m_store.readerCheck());
    const QList<StoredGame> games = store.games();
    const QHash<qint64, QList<SaidWord>> words = store.allWords();
    // One check covers both queries above, and it comes before the file is opened, so a failed
    // read leaves an existing file untouched.
    if (store.readFailed())
        return QStringLiteral("Статистику не удалось прочитать из файла %1, файл %2 не записан.")
            .arg(QDir::toNativeSeparators(store.path()), QDir::toNativeSeparators(path));
    const QByteArray text = HistoryCsv::encode(games, words);
    // Written whole or not at all: a file the player keeps is never left half.
    QSaveFile file(path);
    // The text goes to a temporary file that only commit() puts in place of the old one; if
    // opening or writing fails, commit() is not reached and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл %1: %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

void StatsWindow::exportCsv()
{
    // One export at a time: the button does nothing until the running one has ended.
    if (m_exporting)
        return;
    QFileDialog dialog(this, QStringLiteral("Сохранить в CSV"));
    dialog.setObjectName(QStringLiteral("CsvDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Таблицы CSV (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(QStringLiteral("kronslov-statistika.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The path is kept for the closing message, while the thread works with its own copy.
    m_exportPath = dialog.selectedFiles().constFirst();
    // Read and written on a thread of its own; exportTo opens its own store.
    m_exporting = std::make_unique<BackgroundJob<QString>>(
        [this, path = m_exportPath] {
            JobLatch::pass(JobLatch::Work::StatsReading);
            return exportTo(path);
        },
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_exporting || !m_exporting->isReady())
                        return;
                    const QString error = m_exporting->take();
                    // Let go before the message box, so that a new export can be started from then
                    // on.
                    m_exporting.reset();
                    Boxes::message(this, error.isEmpty()
                                             ? QStringLiteral("Статистика сохранена в файл %1.")
                                                   .arg(QDir::toNativeSeparators(m_exportPath))
                                             : error);
                },
                Qt::QueuedConnection);
        });
}
