/*
 * Holds tasks in one mutex-guarded deque. Both Drain and Clear swap the deque out under the lock
 * and handle its contents after releasing it, so a task may itself call Post without deadlock.
 */
#include "engine/io/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    // An empty function would throw when called, so it is not queued.
    if (!work) return;
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
    auto& q = TheQueue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.work);
    }
    int ran = 0;
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Main thread task threw: ") + e.what());
        } catch (...) {
            Log::Exception("Main thread task threw");
        }
        // Reached after a throw as well, so failed tasks count as run.
        ++ran;
    }
    return ran;
}

void MainThreadQueue::Clear() {
    auto& q = TheQueue();
    // Declared outside the locked block so that the tasks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.work);
    }
}

std::size_t MainThreadQueue::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.work.size();
}

}  // namespace engine
