#pragma once

#include <QIcon>

// The program's icon, for the application and every window. Reading the
// picture is a good part of the time before the first frame, so it is read
// once a run, on a thread of its own while the window is built, and shared.
// Both calls belong to the window's thread.
namespace ProgramIcon {

// Begins reading the icon; the first icon() takes it.
void startReading();

QIcon icon();

} // namespace ProgramIcon
