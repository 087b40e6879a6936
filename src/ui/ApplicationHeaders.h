#pragma once

// Qt's X11 native interface declares Xlib's connection type as a global
// `Display`, the name of the game core's display interface. The application
// headers are read here with that name moved aside; include this before any
// other header that may bring them in (<QApplication>, <QGuiApplication>,
// <QtTest>) and before the core's headers.
#define Display QtX11Display
#include <QApplication>
#undef Display
