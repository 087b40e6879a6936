#include "Announcer.h"

#include "Announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>

#include <utility>

namespace {

// A notification whose name is the last announcement; the name changes
// without an event of its own, since the showing is what is told.
class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString &last = static_cast<const Announcer *>(widget())->lastText();
        return last.isEmpty() ? QStringLiteral("Сообщения игры") : last;
    }
};

QAccessibleInterface *notificationFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Announcer") && object && object->isWidgetType())
        return new NotificationAccessible(static_cast<Announcer *>(object));
    return nullptr;
}

// Parts are read one after another: each ends as a sentence does.
QString asSentence(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.back().isPunct())
        return t;
    return t + u'.';
}

} // namespace

Announcer::Announcer(QWidget *board)
    : QWidget(board)
{
    static const bool installed = [] {
        QAccessible::installFactory(notificationFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing of it is seen: no size, in the corner behind the background;
    // hidden until its first announcement, so that the window's showing
    // does not show it with nothing to say.
    setGeometry(0, 0, 0, 0);
    lower();
    hide();
}

void Announcer::tell(Part part, QWidget *control, const QString &name, const QString &spoken)
{
    if (m_holds > 0) {
        bool found = false;
        for (HeldName &held : m_held) {
            if (held.control == control) {
                held.name = name;
                found = true;
            }
        }
        if (!found)
            m_held.append({control, name});
    } else {
        Announcement::announce(control, name);
    }
    say(part, spoken);
}

void Announcer::say(Part part, const QString &spoken)
{
    m_parts[part] = spoken;
    schedule();
}

void Announcer::hold()
{
    ++m_holds;
}

void Announcer::release()
{
    if (m_holds == 0 || --m_holds > 0)
        return;
    const QList<HeldName> held = std::exchange(m_held, {});
    for (const HeldName &h : held)
        if (h.control)
            Announcement::announce(h.control, h.name);
}

void Announcer::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        flush();
    });
}

void Announcer::flush()
{
    if (m_holds > 0 || m_parts.empty())
        return;
    QStringList parts;
    for (const auto &[part, text] : m_parts)
        if (!text.trimmed().isEmpty())
            parts << asSentence(text);
    m_parts.clear();
    if (parts.isEmpty())
        return;
    m_last = parts.join(u' ');
    ++m_sent;
    // Shown afresh, which is what the reader speaks.
    hide();
    show();
    Q_EMIT announced(m_last);
}
