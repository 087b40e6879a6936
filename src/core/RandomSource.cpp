#include "RandomSource.h"

#include <cstring>

// A 24-bit linear congruential generator: every value is a multiple of 2^-24,
// so it is exact in single precision and never reaches 1.
namespace {
constexpr std::uint32_t kMask = 0xFFFFFF;
constexpr std::uint32_t kMultiplier = 1140671485u;
constexpr std::uint32_t kIncrement = 12820163u;
} // namespace

float RandomSource::next()
{
    m_state = (m_state * kMultiplier + kIncrement) & kMask;
    return static_cast<float>(m_state) / 16777216.0f;
}

void RandomSource::seed(float value)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    // Fold the whole bit pattern in, so that seeds a second apart differ.
    m_state = ((bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) * 2654435761u) & kMask;
}
