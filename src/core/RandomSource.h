#pragma once

#include <cstdint>

// The platform's pseudo-random source: single-precision values 0 <= r < 1.
// It starts from a fixed state, so the weak computer's draws repeat from one
// run to the next until a medium-level start seeds it from the clock.
class RandomSource
{
public:
    float next();
    void seed(float value);

private:
    std::uint32_t m_state = 0x50000;
};
