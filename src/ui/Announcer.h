#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>

// What the board tells a screen reader of its own accord, the keyboard
// staying where the player left it. A reader passes over a label whose name
// changes; it speaks a notification as it appears. So every announcement is
// this hidden-away notification shown afresh with the text as its name. What
// changes within one turn of the event loop goes out as one announcement,
// each part with its latest text, read in the order of `Part`.
class Announcer : public QWidget
{
    Q_OBJECT
public:
    enum class Part { MainWord, Status, Rank, PlayerScore, ComputerScore, Countdown };

    explicit Announcer(QWidget *board);

    // `control` now reads `name`, and the next announcement says `spoken`
    // for `part`; a part said again in the same turn keeps its last text.
    void tell(Part part, QWidget *control, const QString &name, const QString &spoken);
    // Says `spoken` for `part` with no control's name changed.
    void say(Part part, const QString &spoken);
    // While held, the controls' names are kept back; release gives each
    // control its last name once, so that a game played out by one call is
    // one change of each, not one per word.
    void hold();
    void release();
    // Sends what has been said, if anything; the event loop does it anyway.
    void flush();

    // The text of the last announcement, and how many have been sent.
    const QString &lastText() const { return m_last; }
    int sentCount() const { return m_sent; }

Q_SIGNALS:
    void announced(const QString &text);

private:
    void schedule();

    std::map<Part, QString> m_parts;
    struct HeldName {
        QPointer<QWidget> control;
        QString name;
    };
    QList<HeldName> m_held;
    int m_holds = 0;
    bool m_scheduled = false;
    QString m_last;
    int m_sent = 0;
};
