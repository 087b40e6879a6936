#pragma once

#include <QRect>

class QScreen;

// Places and sizes are worked out in twips (1/1440 inch), in single precision,
// and turned into whole pixels only when a control is finally placed.
struct TwipsPerPixel {
    float x = 15.0f;
    float y = 15.0f;
};

struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

namespace Twips {

// 1440 divided by the screen's logical DPI, horizontally and vertically.
TwipsPerPixel perPixel(const QScreen *screen);

// The area a window of the screen may fill (without task bars), in pixels.
QRect screenArea(const QScreen *screen);

// A twip coordinate as the nearest whole pixel.
int toPixels(float twips, float twipsPerPixel);

// Each edge goes to its nearest pixel, so that controls that meet in twips
// still meet in pixels.
QRect toPixels(const TwipRect &rect, TwipsPerPixel tpp);

} // namespace Twips
