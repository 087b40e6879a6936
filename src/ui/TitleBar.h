#pragma once

#include <QFont>
#include <QString>

// The title bar a desktop draws above a window, as far as a program can
// know it. The window manager draws it, in a font of its own theme; a
// platform theme that reads the desktop's settings (KDE's) hands that font
// to Qt, and where none does, a bold font a fifth wider than the
// application's stands in for it (the usual captions are bold and larger).
namespace TitleBar {

// The caption's font: the platform's, where it gives one.
QFont font();
// Whether `font()` is the platform's, not the stand-in.
bool fontKnown();
// The width of a title bar that shows `title` whole: the caption, and the
// icon and the three buttons beside it.
int widthFor(const QString &title);

// What the icon and the buttons take, at most, on the usual themes.
constexpr int ButtonsWidth = 160;

} // namespace TitleBar
