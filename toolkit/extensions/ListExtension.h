#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace toolkit {

// List operations over any indexable list.
class ListExtension {
public:
    // From the last index down to 1, swaps with an index drawn from the whole list by the
    // engine's generator, not only from the unshuffled part. The orders are not all equally
    // likely (on [1, 2, 3], [1, 2, 3], [1, 3, 2] and [3, 1, 2] come twice as often as the other
    // three); the game's props are tuned to this shuffle, so it stays as it is.
    template <class List>
    static void Shuffle(List& list) {
        int count = static_cast<int>(list.size());
        int n = count;
        while (n > 1) {
            int k = engine::Random::Range(0, count);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // A new list of the same elements in the same order.
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& list) {
        return list;
    }
};

}  // namespace toolkit
