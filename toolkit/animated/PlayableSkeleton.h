#pragma once
#include <string>

#include "engine/anim/SkeletonBase.h"
#include "engine/anim/TrackEntry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace engine { class Collider; }

namespace toolkit::Engine {

// A skeleton that idles and plays its action once per tap; taps during the action are ignored.
class PlayableSkeleton : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_REFLECT(PlayableSkeleton);

public:
    std::string _idleKey = "idle";
    std::string _actionKey = "action";
    // Set: a tap plays the kit's click through the object's SoundPlayer.
    engine::AssetRef<engine::AudioClip> _soundTap;

    void Start() override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    virtual void PlayTapSound();

    bool IsPlaying() const { return _isPlaying; }

private:
    void PlayIdle();
    engine::Ref<engine::Collider> AddFittedCollider();
    void OnActionComplete(engine::TrackEntry entry);

    engine::Ref<engine::SkeletonBase> _skeletonAnimation;
    bool _isPlaying = false;
    engine::EventToken completeToken_ = 0;
};

}  // namespace toolkit::Engine
