/*
 * Replaces the program's global new and delete with malloc and free, counting requests while
 * armed. The array forms call the single forms, so a request is counted once.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because other threads may allocate while a test counts.
std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};
}  // namespace

namespace anim_test {

void ArmAllocationCount(bool armed) {
    // Only arming resets the count, so it can still be read after disarming.
    if (armed) g_count = 0;
    g_armed = armed;
}

long AllocationCount() { return g_count; }

}  // namespace anim_test

void* operator new(std::size_t size) {
    if (g_armed) ++g_count;
    // malloc(0) may return null, so one byte is requested and null means failure alone.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_armed) ++g_count;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
