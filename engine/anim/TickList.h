#pragma once
// Internal: the enabled components of one animation kind, advanced by a frame hook.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace engine::anim_detail {

class TickList {
public:
    void Add(ComponentId id) { ids_.push_back(id); }

    void Remove(ComponentId id) {
        auto it = std::find(ids_.begin(), ids_.end(), id);
        if (it == ids_.end()) return;
        if (walking_) *it = ComponentId{};  // compacted when the walk ends
        else ids_.erase(it);
    }

    // fn(T*) for every live member; members added meanwhile wait for the next walk.
    template <typename T, typename Fn>
    void ForEach(Fn&& fn) {
        bool outer = !walking_;
        walking_ = true;
        size_t count = ids_.size();
        for (size_t i = 0; i < count; ++i) {
            ComponentId id = ids_[i];
            if (auto* c = detail::ComponentPtr(id)) fn(static_cast<T*>(c), id);
        }
        if (outer) {
            walking_ = false;
            std::erase_if(ids_, [](const ComponentId& id) { return id.IsNone(); });
        }
    }

    void Clear() { ids_.clear(); }
    size_t Size() const { return ids_.size(); }

private:
    std::vector<ComponentId> ids_;
    bool walking_ = false;
};

// The lists, and the frame and reset hooks that advance them; installed on first use.
TickList& Skeletons();
TickList& Particles();
TickList& Clips();

}  // namespace engine::anim_detail
