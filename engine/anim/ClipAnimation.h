#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace engine {

// Plays transform clips on its object and the descendants they name. Advanced every frame
// (scaled time); a clip that is not looping stops on its last frame. Authored as the clips'
// paths (those added by path; clips made in code are not written or copied), playOnAwake and speed.
class ClipAnimation : public Component {
    ENGINE_REFLECT(ClipAnimation);

public:
    bool playOnAwake = false;  // plays the first clip on the first frame after it is enabled
    float speed = 1;

    // A clip of the same name is replaced. AddClip(path) loads through the asset registry;
    // false when missing.
    void AddClip(std::shared_ptr<const Clip> clip);
    bool AddClip(std::string_view path);
    const std::vector<std::shared_ptr<const Clip>>& Clips() const { return clips_; }
    const Clip* FindClip(std::string_view clip) const;
    float ClipLength(std::string_view clip) const;  // 0 when there is no such clip

    // From the start, showing its first frame at once. False, logged, when there is no such clip.
    bool Play(std::string_view clip);
    bool Play();  // the first clip
    void Stop();  // where it is
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view clip) const { return playing_ && playing_->name == clip; }
    const Clip* Current() const { return playing_; }
    float Time() const { return time_; }
    // Poses the clip's targets as at time, now; a clip that plays goes on from there.
    bool Sample(std::string_view clip, float time);

    void Tick(float delta);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Put(std::shared_ptr<const Clip> clip, std::string path);
    std::vector<AssetRef<Clip>> ClipRefs() const;
    void SetClipRefs(std::vector<AssetRef<Clip>> refs);
    void Resolve(const Clip& clip);
    void Pose(const Clip& clip, float time);

    std::vector<std::shared_ptr<const Clip>> clips_;
    std::vector<std::string> clipPaths_;  // of clips_, one a clip; empty for one made in code
    const Clip* playing_ = nullptr;
    const Clip* resolvedFor_ = nullptr;
    std::vector<Transform> targets_;  // of resolvedFor_, one a target
    float time_ = 0;
    bool awakePending_ = false;
};

}  // namespace engine
