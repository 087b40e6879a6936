#pragma once

#include "Twips.h"

#include <QRect>

class QScreen;
class QWidget;

namespace WindowPlacement {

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
