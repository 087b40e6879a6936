#pragma once

#include <QString>

class QWidget;

// The modal boxes the game asks and tells through. Each belongs to the
// active window, or to `owner`'s when none is active, so that it opens in
// front of whatever the player is looking at; where that window goes when
// closed (the new-game dialog), to the window it stands over, since it may
// close while the box is open.
namespace Boxes {

// An OK box; an empty title means the application's.
void message(QWidget *owner, const QString &text, const QString &title = QString());
// Yes and No; true for Yes. Yes is the default button unless `defaultNo`,
// for a question whose Yes cannot be undone.
bool question(QWidget *owner, const QString &text, const QString &title, bool defaultNo = false);
// An OK box whose text can be selected, with a button `copyCaption` that
// puts `copied` on the clipboard.
void messageWithCopy(QWidget *owner, const QString &text, const QString &copyCaption,
                     const QString &copied);
// A line of text with an empty default; an empty text when cancelled.
QString askText(QWidget *owner, const QString &prompt, const QString &title);

} // namespace Boxes
