/*
 * Turns twips into pixels for a given screen: the ratio comes from perPixel, and toPixels divides
 * by it. A null screen means the primary one, and with no screen at all callers still get 15 twips
 * a pixel and an area of 800 by 600.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Twips {

namespace {

const QScreen *orPrimary(const QScreen *screen)
{
    return screen ? screen : QGuiApplication::primaryScreen();
}

float perPixelFor(qreal dpi)
{
    // A platform that reports no DPI is taken as the usual 96.
    const float d = dpi > 0 ? static_cast<float>(dpi) : 96.0f;
    return 1440.0f / d;
}

} // namespace

TwipsPerPixel perPixel(const QScreen *screen)
{
    screen = orPrimary(screen);
    if (!screen)
        return {};
    return {perPixelFor(screen->logicalDotsPerInchX()), perPixelFor(screen->logicalDotsPerInchY())};
}

QRect screenArea(const QScreen *screen)
{
    screen = orPrimary(screen);
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

int toPixels(float twips, float twipsPerPixel)
{
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

// At 15 twips a pixel, left 20 and width 20 give edges 1 and 3, so 2 pixels, though 20 twips alone
// round to 1.
QRect toPixels(const TwipRect &rect, TwipsPerPixel tpp)
{
    const int left = toPixels(rect.left, tpp.x);
    const int top = toPixels(rect.top, tpp.y);
    const int right = toPixels(rect.left + rect.width, tpp.x);
    const int bottom = toPixels(rect.top + rect.height, tpp.y);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace Twips
