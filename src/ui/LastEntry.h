#pragma once

class QListWidget;

// A word list that shows its newest entry without taking the reader's
// attention: the entry is picked out and scrolled to, and becomes the list's
// current entry (which a screen reader is told of as a focus) only when the
// list has the keyboard, or once it takes it.
namespace LastEntry {

// Picks out the last entry and scrolls it into view.
void show(QListWidget *list);
// The list's current entry follows the picked-out one when it takes the keyboard.
void followOnFocus(QListWidget *list);

} // namespace LastEntry
