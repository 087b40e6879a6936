/*
 * Shows the past days of the daily word and fills in how they were played, without holding up the
 * window while the history is read. listDates writes the rows at once as not played; refresh
 * starts a background job with a store of its own, and readFinished, queued back to this window,
 * keeps the results for showResults to write into the rows. m_listed runs parallel to the list
 * widget's rows, so that one row number serves both. Choosing a day ends in playRequested;
 * starting the game is left to the receiver.
 */
#include "ArchiveWindow.h"

#include "Announcement.h"
#include "DailyArchive.h"
#include "HistoryStore.h"
#include "JobLatch.h"
#include "PlainLabel.h"
#include "ProgramIcon.h"
#include "Twips.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// QDate numbers the days from Monday as 1 to Sunday as 7, so a Wednesday gives 3 and takes
// names[2]. The date has to be valid: an invalid one has day 0, which is no index here.
QString dayName(const QDate &date)
{
    static const char *const names[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

} // namespace

ArchiveWindow::ArchiveWindow(HistoryStore &store, std::function<QDate()> today, QWidget *mainWindow,
                             const QScreen *screen)
    : QWidget(mainWindow, WindowPlacement::SideWindowFlags | Qt::WindowMinimizeButtonHint)
    , m_store(store)
    , m_today(std::move(today))
    , m_screen(screen)
{
    setObjectName(QStringLiteral("ArchiveForm"));
    setWindowTitle(QStringLiteral("Архив слова дня"));
    setWindowIcon(ProgramIcon::icon());
    // Closing destroys the window, so a pointer kept to it elsewhere has to be one that notices.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(WindowFonts::msSansSerif(10));

    m_note = plainLabel(this, "ArchiveNote");
    m_dates = new QListWidget(this);
    m_dates->setObjectName(QStringLiteral("ArchiveDates"));
    Announcement::describe(m_dates, QStringLiteral("Дни слова дня, последний первым"),
                           QStringLiteral("Enter начинает игру на слове выбранного дня"));
    m_play = new QPushButton(QStringLiteral("Играть"), this);
    m_play->setObjectName(QStringLiteral("ArchivePlay"));
    m_play->setAutoDefault(false);
    Announcement::describe(m_play, QStringLiteral("Играть"),
                           QStringLiteral("Начать игру на слове выбранного дня"));
    connect(m_play, &QPushButton::clicked, this, &ArchiveWindow::play);
    connect(m_dates, &QListWidget::itemActivated, this, &ArchiveWindow::play);
    // Without a current row there is no date to play, and the list reports that as row -1.
    connect(m_dates, &QListWidget::currentRowChanged, this,
            [this](int row) { m_play->setEnabled(row >= 0); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_dates, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_play);
    layout->addLayout(buttons);
    WindowPlacement::closeOnEscape(this);
    // Comes last, since it writes to the note, the list and the button made above.
    refresh();
}

ArchiveWindow::~ArchiveWindow()
{
    // A read still under way is waited for, before the window it tells goes.
    m_reading.reset();
}

// The size is worked out at the first showing; later ones keep what the player has made of it.
void ArchiveWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    WindowPlacement::sizeAndCentre(this, m_screen, 0.7f);
    // Wide enough for the longest row a date can show, where the screen is.
    const DayResult longest{888, 999, true}; // "проиграно", the longest word
    // With these figures the row is "30.12.2026, ср — проиграно 888 : 999 (из архива)".
    const int rows =
        m_dates->fontMetrics().horizontalAdvance(rowText(QDate(2026, 12, 30), &longest));
    const QMargins margins = layout()->contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * m_dates->frameWidth();
    const int wanted =
        rows + frame + m_dates->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // The window is widened for the rows but not narrowed for them. On an area 1000 pixels wide, a
    // wanted width of 1200 is cut to 950.
    if (wanted > width()) {
        const TwipsPerPixel tpp = Twips::perPixel(m_screen);
        const QRect area = Twips::screenArea(m_screen);
        const int w = std::min(wanted, area.width() * 95 / 100);
        resize(w, height());
        // The centring takes its size in twips, hence the pixels multiplied by the twips in each.
        WindowPlacement::centre(this, m_screen, float(w) * tpp.x, float(height()) * tpp.y);
    }
}

void ArchiveWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Left open past midnight, it lists yesterday once it is looked at again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        listDates();
}

// A row outside the list, -1 for no selection included, gives an invalid date; play and listDates
// both count on that.
QDate ArchiveWindow::dateAt(int row) const
{
    return m_listed.value(row);
}

// A null result means not played. Otherwise the sign of the margin picks the word and the scores
// follow, the player's first: a positive margin at 12 : 9 ends the row with "выиграно 12 : 9".
QString ArchiveWindow::rowText(const QDate &date, const DayResult *result)
{
    QString text = date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") +
                   dayName(date) + QStringLiteral(" — ");
    if (!result)
        return text + QStringLiteral("не сыграно");
    const int margin = result->margin();
    text += margin > 0   ? QStringLiteral("выиграно")
            : margin < 0 ? QStringLiteral("проиграно")
                         : QStringLiteral("ничья");
    text += QStringLiteral(" %1 : %2").arg(result->playerScore).arg(result->computerScore);
    if (result->archive)
        text += QStringLiteral(" (из архива)");
    return text;
}

// One read runs at a time. Calls made meanwhile just set m_readAgain, so three of them lead to one
// more read once the present one is done.
void ArchiveWindow::refresh()
{
    listDates();
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    // The reading thread has a store of its own: a connection belongs to
    // the thread that made it.
    const QString folder = m_store.folder();
    // Taken here and captured by value, so that the job does not reach into m_store from its
    // thread.
    const HistoryStore::Check check = m_store.readerCheck();
    const HistoryStore::Tell tell = m_store.teller();
    m_reading = std::make_unique<BackgroundJob<std::optional<QMap<QDate, DayResult>>>>(
        [folder, check, tell]() -> std::optional<QMap<QDate, DayResult>> {
            JobLatch::pass(JobLatch::Work::StatsReading);
            HistoryStore store(folder, tell, check);
            const QList<StoredGame> games = store.dailyGames();
            // No value stands for a failed read, which an empty map, a history without daily
            // games, must not be mistaken for.
            if (store.readFailed())
                return std::nullopt;
            return DayResults::of(games);
        },
        [this] {
            // Queued, so that readFinished runs from this window's event loop, where it may
            // destroy the job and touch the controls.
            QMetaObject::invokeMethod(this, &ArchiveWindow::readFinished, Qt::QueuedConnection);
        });
}

void ArchiveWindow::listDates()
{
    const QDate today = m_today ? m_today() : QDate::currentDate();
    const QList<QDate> dates = DailyArchive::dates(today);
    // The same dates leave the rows alone, and with them the selection and the scroll position.
    if (dates == m_listed)
        return;
    // Looked up before m_listed is replaced, as the row number refers to the old dates.
    const QDate current = dateAt(m_dates->currentRow());
    m_listed = dates;
    m_dates->clear();
    for (const QDate &date : std::as_const(m_listed))
        m_dates->addItem(rowText(date, nullptr));
    // The selection follows the date, not the row: when a new day comes in at the top, a day
    // chosen in row 0 is found again in row 1. A date no longer listed gives way to the first row.
    m_dates->setCurrentRow(current.isValid() && m_listed.contains(current)
                               ? int(m_listed.indexOf(current))
                               : (m_listed.isEmpty() ? -1 : 0));
    m_play->setEnabled(m_dates->currentRow() >= 0);
    // Puts the results already read back into the new rows, with no second read.
    showResults();
}

void ArchiveWindow::readFinished()
{
    if (!m_reading || !m_reading->isReady())
        return;
    std::optional<QMap<QDate, DayResult>> read = m_reading->take();
    // Has to go before refresh is called below, which takes a job still held for a read under way.
    m_reading.reset();
    m_read = true;
    // What is kept but cannot be read now is never shown as not played.
    m_readFailed = !read;
    if (read)
        m_results = std::move(*read);
    showResults();
    if (m_readAgain) {
        m_readAgain = false;
        refresh();
    }
}

void ArchiveWindow::showResults()
{
    const QString first = DailyArchive::firstDay().toString(QStringLiteral("dd.MM.yyyy"));
    QString note =
        m_listed.isEmpty()
            ? QStringLiteral("В архиве пока нет дней: первое слово дня было %1.").arg(first)
            : QStringLiteral("Слова дня с %1 по вчерашний день. Игра из архива записывается в "
                             "статистику с пометкой «из архива», но не входит в серии дней.")
                  .arg(first);
    if (!m_read)
        note += QStringLiteral(" Читаю статистику...");
    else if (m_readFailed)
        note += QStringLiteral(" Статистику не удалось прочитать: итоги дней не показаны.");
    m_note->setText(note);
    if (!m_read || m_readFailed)
        return;
    for (int row = 0; row < m_dates->count(); ++row) {
        const auto found = m_results.constFind(m_listed.at(row));
        const QString text =
            rowText(m_listed.at(row), found == m_results.constEnd() ? nullptr : &*found);
        // Rows whose text stands are left untouched, so a repeated read changes just the days that
        // differ.
        if (m_dates->item(row)->text() != text)
            m_dates->item(row)->setText(text);
    }
}

// Reached from the button and from activating a row; with no row chosen the date is invalid and
// nothing is sent.
void ArchiveWindow::play()
{
    const QDate date = dateAt(m_dates->currentRow());
    if (date.isValid())
        Q_EMIT playRequested(date);
}
