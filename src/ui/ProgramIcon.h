#pragma once

#include <QIcon>

// The program's icon, for the application and every window. Reading the
// picture is a good part of the time before the first frame, so it is read
// once a run and shared.
namespace ProgramIcon {

QIcon icon();

} // namespace ProgramIcon
