/*
 * Puts a text into a widget's accessible name and sees that repeating it still raises an event.
 */
#include "Announcement.h"

#include <QAccessible>
#include <QWidget>

namespace Announcement {

void describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    // An empty description leaves an earlier one in place.
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
}

void announce(QWidget *control, const QString &text)
{
    if (control->accessibleName() != text) {
        control->setAccessibleName(text); // tells the change itself
        return;
    }
    // The name is unchanged here, so the event is sent by hand.
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace Announcement
