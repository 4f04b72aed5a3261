#pragma once
#include <cstdint>

namespace engine {

// The one process-wide generator. Seed it for repeatable runs.
class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);        // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);  // both bounds reachable
    static float Value();                                        // [0, 1]
    static float Sign();                                         // -1 or 1
    static uint64_t Next();
};

}  // namespace engine
