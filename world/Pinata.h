#pragma once
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/AssetHandle.h"
#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Task.h"
#include "world/ClickableObject.h"

namespace world {

class OnDestroyAction;

// A pinata that breaks after its taps, drops loot items into the room and slides back once every
// dropped item is gone.
class Pinata : public ClickableObject {
    ENGINE_REFLECT(Pinata);

public:
    static constexpr const char* kIdle = "idle";

    int _tapCount = 3;
    float _delayBeforeBlow = 0.1f;
    float _candiesSpawnPos = 3;
    float _showDuration = 0.6f;
    float _hideVerticalPosition = 6.3f;
    engine::Ref<engine::Skeleton> _pinataAnimation;
    engine::Ref<engine::AudioSource> _pinataAudioSource;
    std::vector<engine::AssetRef<engine::AudioClip>> _tapSoundsByOrder;
    // Catalogue keys of the loot item templates.
    std::vector<std::string> _lootItems;

    int Layer() const override { return _srForRaycasts ? _srForRaycasts->SortingOrder() : 0; }
    void OnClick() override;
    bool ShouldIgnoreClick() const { return _currentTapIndex >= _tapCount; }
    // The loot still in the room.
    int LootCount() const { return static_cast<int>(_destroyActions.size()); }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<> Drop();
    void Show();
    void ClearFromList(OnDestroyAction& destroyAction);

    engine::Ref<engine::SpriteRenderer> _srForRaycasts;
    int _currentTapIndex = 0;
    bool _isLoaded = false;
    std::vector<engine::Ref<OnDestroyAction>> _destroyActions;
    std::vector<engine::EventToken> _destroyTokens;
    std::vector<engine::AssetHandle<engine::TemplateRef>> _operations;
};

}  // namespace world
