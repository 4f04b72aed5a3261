/*
 * Plays transform clips on an object and its descendants, one clip at a time. Starting a clip
 * poses its first frame at once; each tick then advances the time, wraps or ends it, and poses
 * again. Posing first resolves the clip's target paths to transforms and keeps them until another
 * clip is posed or playback restarts. The playing and resolved clips are plain pointers into the
 * owned clip list, so whatever replaces or clears clips must reset them too.
 */
#include "engine/anim/ClipAnimation.h"

#include <cmath>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/TickList.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(ClipAnimation, "Engine.ClipAnimation") {
    // Goes through accessors because the clips are held as loaded objects with their paths beside
    // them.
    t.Property("clips", &ClipAnimation::ClipRefs, &ClipAnimation::SetClipRefs);
    t.Field("playOnAwake", &ClipAnimation::playOnAwake);
    t.Field("speed", &ClipAnimation::speed);
}

void ClipAnimation::AddClip(std::shared_ptr<const Clip> clip) { Put(std::move(clip), {}); }

bool ClipAnimation::AddClip(std::string_view path) {
    auto clip = anim_detail::LoadClip(path);
    if (!clip) return false;
    Put(std::move(clip), std::string(path));
    return true;
}

// clips_ and clipPaths_ run in parallel, so both change together. A clip with a known name takes
// over the old one's slot, which keeps the order that Play() without a name depends on.
void ClipAnimation::Put(std::shared_ptr<const Clip> clip, std::string path) {
    if (!clip) return;
    for (size_t i = 0; i < clips_.size(); ++i) {
        auto& c = clips_[i];
        if (c->name != clip->name) continue;
        // Reset before the assignment below, which may free the old clip. Replacing the playing
        // clip therefore stops playback.
        if (playing_ == c.get()) playing_ = nullptr;
        if (resolvedFor_ == c.get()) resolvedFor_ = nullptr;
        c = std::move(clip);
        clipPaths_[i] = std::move(path);
        return;
    }
    clips_.push_back(std::move(clip));
    clipPaths_.push_back(std::move(path));
}

// Clips added as objects have no path and are left out.
std::vector<AssetRef<Clip>> ClipAnimation::ClipRefs() const {
    std::vector<AssetRef<Clip>> refs;
    for (const auto& path : clipPaths_)
        if (!path.empty()) refs.emplace_back(path);
    return refs;
}

// Drops clips added as objects as well, then loads the references in order; a later clip with an
// already used name replaces the earlier one.
void ClipAnimation::SetClipRefs(std::vector<AssetRef<Clip>> refs) {
    clips_.clear();
    clipPaths_.clear();
    playing_ = nullptr;
    resolvedFor_ = nullptr;
    for (const auto& ref : refs)
        if (ref.IsSet()) AddClip(ref.path);  // a missing clip is logged by the asset registry
}

const Clip* ClipAnimation::FindClip(std::string_view clip) const {
    for (const auto& c : clips_)
        if (c->name == clip) return c.get();
    return nullptr;
}

float ClipAnimation::ClipLength(std::string_view clip) const {
    const Clip* c = FindClip(clip);
    return c ? c->length : 0.0f;
}

bool ClipAnimation::Play(std::string_view clip) {
    const Clip* c = FindClip(clip);
    if (!c) {
        Log::Error("ClipAnimation on '" + object().Name() + "': no clip '" + std::string(clip) + "'");
        return false;
    }
    // An explicit play before the first tick takes the place of the automatic start.
    awakePending_ = false;
    playing_ = c;
    resolvedFor_ = nullptr;  // the rig may have changed since the last play
    time_ = 0;
    Pose(*c, 0);
    return true;
}

bool ClipAnimation::Play() {
    if (clips_.empty()) {
        Log::Error("ClipAnimation on '" + object().Name() + "': no clips");
        return false;
    }
    return Play(clips_.front()->name);
}

void ClipAnimation::Stop() {
    // Also cancels an automatic start still waiting for its tick. The object keeps the pose it
    // has.
    awakePending_ = false;
    playing_ = nullptr;
}

bool ClipAnimation::Sample(std::string_view clip, float time) {
    const Clip* c = FindClip(clip);
    if (!c) {
        Log::Error("ClipAnimation on '" + object().Name() + "': no clip '" + std::string(clip) + "'");
        return false;
    }
    // Sampling the playing clip moves its playhead, so playback goes on from this time; sampling
    // another clip poses it and leaves the playhead alone.
    if (playing_ == c) time_ = time;
    Pose(*c, time);
    return true;
}

// targets_ lines up with clip.targets by index. The cache is keyed by the clip's address, so
// children added or renamed during playback are not looked up again until something resets it.
void ClipAnimation::Resolve(const Clip& clip) {
    if (resolvedFor_ == &clip) return;
    resolvedFor_ = &clip;
    targets_.clear();
    Transform self = transform();
    for (const auto& t : clip.targets) targets_.push_back(t.path.empty() ? self : self.Find(t.path));
}

void ClipAnimation::Pose(const Clip& clip, float time) {
    Resolve(clip);
    for (size_t i = 0; i < clip.targets.size(); ++i) {
        Transform tr = targets_[i];
        if (!tr) continue;  // a missing child is left out, as an absent part of the rig
        const ClipTarget& t = clip.targets[i];
        if (!t.position.empty()) {
            ClipKey k = Clip::Sample(t.position, time);
            // The current value is read back so that z, which clips do not key, is written
            // unchanged; rotation and scale below do the same for their unkeyed axes.
            Vector3 p = tr.LocalPosition();
            tr.SetLocalPosition({k.x, k.y, p.z});
        }
        if (!t.rotation.empty()) {
            ClipKey k = Clip::Sample(t.rotation, time);
            Vector3 e = tr.LocalEulerAngles();
            tr.SetLocalEulerAngles({e.x, e.y, k.x});
        }
        if (!t.scale.empty()) {
            ClipKey k = Clip::Sample(t.scale, time);
            Vector3 s = tr.LocalScale();
            tr.SetLocalScale({k.x, k.y, s.z});
        }
    }
}

void ClipAnimation::Tick(float delta) {
    // The automatic start waits for the first tick after enabling, so a Play or Stop made in
    // between wins.
    if (awakePending_) {
        awakePending_ = false;
        if (playOnAwake && !playing_ && !clips_.empty()) {
            Play();
            return;  // its first frame shows this frame
        }
    }
    if (!playing_) return;
    const Clip& clip = *playing_;
    time_ += delta * speed;
    // A looping clip of zero length skips this branch, as fmod by zero gives NaN; it is posed once
    // below and ends.
    if (clip.loop && clip.length > 0) {
        time_ = std::fmod(time_, clip.length);
        // fmod keeps the sign of the time, so playing backwards needs the shift: with length 2,
        // -0.25 becomes 1.75.
        if (time_ < 0) time_ += clip.length;
        Pose(clip, time_);
        return;
    }
    if (time_ >= clip.length) {
        // Clamped so the clip finishes exactly on its end pose, whatever the step: 0.9 plus 0.2
        // with length 1 poses at 1.
        time_ = clip.length;
        Pose(clip, time_);
        playing_ = nullptr;
        return;
    }
    Pose(clip, time_);
}

void ClipAnimation::OnEnable() {
    // Set on every enable, so a component enabled again with nothing playing starts its first clip
    // once more if playOnAwake is set.
    awakePending_ = true;
    anim_detail::Clips().Add(this);
}

// playing_ and time_ are kept, so a clip interrupted by disabling carries on from the same time
// after enabling.
void ClipAnimation::OnDisable() { anim_detail::Clips().Remove(Id()); }

}  // namespace engine
