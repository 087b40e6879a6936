#pragma once

#include "Twips.h"

#include <QRect>
#include <QWidget>

class QScreen;

namespace WindowPlacement {

// The window type of the game's side windows: a dialog, since the window
// system keeps only dialogs and tool windows in front of the window they
// belong to; with a caption, a system menu and a close box.
constexpr Qt::WindowFlags SideWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowCloseButtonHint;

// Esc closes the window, as it closes a dialog.
void closeOnEscape(QWidget *window);

// Shows a window that is open already, or has just been made, in front of
// the others, restoring it when it was minimised.
void bringToFront(QWidget *window);

// Gives a top-level window the outer place `outerTwips` (frame and caption
// included) in the screen's area, converted to pixels once. The window's own
// area is what is left inside its frame.
void setOuterGeometry(QWidget *window, const QScreen *screen, const TwipRect &outerTwips,
                      bool fixedSize);

// Centres a window on the screen's area by its outer size: its own area of
// the given twips plus its frame. One larger than the screen is kept from
// going past its top or left edge.
void centre(QWidget *window, const QScreen *screen, float clientWidthTwips,
            float clientHeightTwips);

// Sizes a side window of the game to a share of the screen's height and a
// third of its width (never narrower than 4500 twips, never wider than 90 %
// of the screen), then centres it.
void sizeAndCentre(QWidget *window, const QScreen *screen, float heightShare);

} // namespace WindowPlacement
