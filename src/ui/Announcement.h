#pragma once

#include <QString>

class QWidget;

// What a screen reader hears of a control that shows a changing text: its
// accessible name carries the text, and each new text is told as a change of
// that name, which the desktop's accessibility bus passes on to the reader.
namespace Announcement {

// Sets the name and, where it helps, a description that stays.
void describe(QWidget *control, const QString &name, const QString &description = QString());

// The control now reads `text`; told even when the text is the one shown
// before, since a second refusal is news as well.
void announce(QWidget *control, const QString &text);

} // namespace Announcement
