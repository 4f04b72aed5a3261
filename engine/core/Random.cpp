/*
 * Draws numbers from one lazily created generator, seeded from the system's random device until
 * Seed replaces its state.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1; the check above keeps it from
    // underflowing.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) return Range(maxInclusive, minInclusive);
    // Draw on a closed grid so the upper bound can come out too.
    constexpr uint64_t kSteps = 1ull << 24;
    // k runs from 0 to 2^24 inclusive: 0 gives the minimum, 2^23 the midpoint, 2^24 the maximum.
    uint64_t k = Gen()() % (kSteps + 1);
    return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(k) / static_cast<float>(kSteps));
}

float Random::Value() { return Range(0.0f, 1.0f); }
float Random::Sign() { return Range(0, 2) == 0 ? -1.0f : 1.0f; }
uint64_t Random::Next() { return Gen()(); }

}  // namespace engine
