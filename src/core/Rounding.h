#pragma once

#include <cmath>

// A fraction goes to the nearest integer and an exact half to the even
// neighbour (2.5 -> 2, 3.5 -> 4), whatever the floating-point rounding mode.
// A float argument widens exactly, so the same helper serves single precision.
inline double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every finite double
    if (fraction > 0.5)
        return below + 1.0;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}
