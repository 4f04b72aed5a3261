/*
 * Declares a clickable object driven by a repeating task that a tap interrupts. The public fields
 * are its registered settings, while the private ones carry state between the tasks: the
 * cancellation source links a tap to the running crossing, and the two flags choose the first
 * delay and limit the appear sound. Start has to set _root before the tasks run, since they use it
 * unchecked.
 */
#pragma once
#include <array>
#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "world/ClickableObject.h"

namespace world {

// A seasonal ghost that floats across the room from time to time and flees upward when tapped.
class Ghost : public ClickableObject {
    ENGINE_REFLECT(Ghost);

public:
    engine::Ref<engine::Collider> _collider;
    // Their local positions are applied to the root as they are, so the markers should share its
    // parent.
    engine::Transform _left, _right, _up;
    // The speeds are in local units per second; the code divides the distance by them.
    float _moveSpeed = 10;
    float _hideSpeed = 10;
    float _firstAppearDelaySec = 20;
    float _respawnIntervalSec = 150;
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    std::string _idleAnimation, _idleFunAnimation, _tapAnimation;
    engine::Ref<engine::Renderer> _ghostMesh;
    engine::Ref<engine::AudioSource> _ghostSoundSource;
    engine::AssetRef<engine::AudioClip> _ghostAppearSound, _ghostTapSound;

    int Layer() const override { return _ghostMesh ? _ghostMesh->SortingOrder() : 0; }
    void OnClick() override;

    // Right when a uniform draw lies above one half.
    static bool GetRandomDirection();
    engine::Vector3 GetStartLocalPosition(bool toRight) const;
    engine::Vector3 GetEndLocalPosition(bool toRight) const;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> Cycle();
    engine::Task<> Flee();
    void PlayIdle();
    void CheckAppear();
    bool IsVisible();

    engine::CancellationTokenSource _moveCts;
    // The skeleton's transform, or the object's own when no skeleton is set.
    engine::Transform _root;
    bool _isFirstRespawn = true;
    bool _isShowed = false;
    engine::Ref<engine::Camera> _mainCamera;
    std::array<engine::Plane, 6> _cameraFrustumPlanes{};
};

}  // namespace world
