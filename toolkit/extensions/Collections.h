#pragma once
#include <cstddef>
#include <random>
#include <utility>

namespace toolkit {

// General list helpers.
class Collections {
public:
    // Fisher–Yates from the last element down: every order equally likely.
    template <class List>
    static void Shuffle(List& list) {
        auto& random = Generator();
        std::size_t n = list.size();
        while (n > 1) {
            std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // One generator for the process, seeded once: a generator seeded from the clock on every
    // call repeats its shuffle for every call within one clock tick.
    static std::mt19937_64& Generator();
};

}  // namespace toolkit
