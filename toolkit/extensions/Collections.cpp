/*
 * Builds the shared random generator on first use and returns that same one afterwards.
 */
#include "toolkit/extensions/Collections.h"

#include <chrono>

namespace toolkit {

std::mt19937_64& Collections::Generator() {
    static std::mt19937_64 generator = [] {
        std::random_device device;
        auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // seed_seq keeps 32 bits per value, so the clock goes in as two halves.
        std::seed_seq seed{device(), device(), static_cast<unsigned>(clock), static_cast<unsigned>(clock >> 32)};
        return std::mt19937_64(seed);
    }();
    return generator;
}

}  // namespace toolkit
