#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Work that other threads hand to the main thread. Post from any thread; the frame loop calls
// Drain() once a frame, which runs what was queued before the call, in order. Work posted while
// draining waits for the next frame, so a task that posts again cannot stall the frame.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    static int Drain();  // main thread; returns how many ran. A throwing task is logged and skipped.
    static std::size_t Pending();
    static void Clear();  // drops what is queued; the engine's reset calls it
};

}  // namespace engine
