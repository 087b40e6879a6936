#pragma once

#include "BackgroundJob.h"
#include "DayResults.h"

#include <QDate>
#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class HistoryStore;
class QLabel;
class QListWidget;
class QPushButton;
class QScreen;

// "Архив": every earlier date of the word of the day, newest first, each
// with what it came to (from the history, read on a thread of its own), and
// "Играть" for the word of the date chosen. It stays beside the main window
// without blocking it.
class ArchiveWindow : public QWidget
{
    Q_OBJECT
public:
    ArchiveWindow(HistoryStore &store, std::function<QDate()> today, QWidget *mainWindow,
                  const QScreen *screen);
    ~ArchiveWindow() override;

    // Lists the dates again from today and reads their results afresh.
    void refresh();
    bool isReading() const { return m_reading != nullptr; }
    // The date of the list's row `row`, newest first.
    QDate dateAt(int row) const;
    // The text a date's row shows.
    static QString rowText(const QDate &date, const DayResult *result);

Q_SIGNALS:
    // The player asked to play the word of `date`.
    void playRequested(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void listDates();
    void readFinished();
    void showResults();
    void play();

    HistoryStore &m_store;
    std::function<QDate()> m_today;
    const QScreen *m_screen;
    bool m_placed = false;
    QLabel *m_note = nullptr;
    QListWidget *m_dates = nullptr;
    QPushButton *m_play = nullptr;
    QList<QDate> m_listed;
    QMap<QDate, DayResult> m_results;
    // The results are there, or cannot be read.
    bool m_read = false;
    bool m_readFailed = false;
    std::unique_ptr<BackgroundJob<std::optional<QMap<QDate, DayResult>>>> m_reading;
    bool m_readAgain = false;
};
