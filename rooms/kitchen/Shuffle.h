#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace kitchen {

// In-place Fisher-Yates from the last element down.
template <typename T>
void ShuffleArray(std::vector<T>& array) {
    for (int i = static_cast<int>(array.size()) - 1; i > 0; --i) {
        int j = engine::Random::Range(0, i + 1);
        std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
}

}  // namespace kitchen
