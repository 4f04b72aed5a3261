#pragma once
// Private to engine/task: the shared state behind sources and tokens.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

struct CancelState {
    struct Entry {
        uint64_t id;
        std::function<void()> callback;
    };
    struct Link {
        std::weak_ptr<CancelState> parent;
        uint64_t id;
    };

    bool canceled = false;
    bool disposed = false;
    bool firing = false;
    uint64_t nextId = 1;
    std::vector<Entry> entries;
    std::vector<Link> links;  // registrations on the tokens this source is linked to

    CancelState() = default;
    CancelState(const CancelState&) = delete;
    CancelState& operator=(const CancelState&) = delete;
    ~CancelState() { DropLinks(); }

    // The caller keeps a reference for the duration: a callback may drop the last other one.
    void Cancel();
    // 0 when already canceled; the callback is then not run.
    uint64_t Add(std::function<void()> callback);
    void Remove(uint64_t id);
    void DropLinks();
};

}  // namespace engine::detail
