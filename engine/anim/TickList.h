#pragma once
// Internal: the enabled components of one animation kind, advanced by a frame hook.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace engine::anim_detail {

// T may be a component or an interface mixed into one (SkeletonBase); members are held by
// handle, so a member destroyed meanwhile is skipped.
template <typename T>
class TickList {
public:
    void Add(T* member) { members_.push_back(Ref<T>(member)); }

    void Remove(ComponentId id) {
        auto it = std::find_if(members_.begin(), members_.end(), [id](const Ref<T>& m) { return m.Id() == id; });
        if (it == members_.end()) return;
        if (walking_) *it = Ref<T>();  // compacted when the walk ends
        else members_.erase(it);
    }

    // fn(T*) for every live member; members added meanwhile wait for the next walk.
    template <typename Fn>
    void ForEach(Fn&& fn) {
        bool outer = !walking_;
        walking_ = true;
        size_t count = members_.size();
        for (size_t i = 0; i < count; ++i) {
            Ref<T> member = members_[i];
            if (T* p = member.Get()) fn(p);
        }
        if (outer) {
            walking_ = false;
            std::erase_if(members_, [](const Ref<T>& m) { return m.Id().IsNone(); });
        }
    }

    void Clear() { members_.clear(); }
    size_t Size() const { return members_.size(); }

private:
    std::vector<Ref<T>> members_;
    bool walking_ = false;
};

}  // namespace engine::anim_detail

namespace engine {
class SkeletonBase;
class ParticleSystem;
class ClipAnimation;
}  // namespace engine

namespace engine::anim_detail {

// The lists, and the frame and reset hooks that advance them; installed on first use.
TickList<SkeletonBase>& Skeletons();
TickList<ParticleSystem>& Particles();
TickList<ClipAnimation>& Clips();

}  // namespace engine::anim_detail
