#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "objects/ItemFallSound.h"
#include "world/TypeTag.h"

namespace objects {

// An item's clips: grab, drop, throw, set into a cell, and its bounces. Each is optional and
// plays once on the audio source of the item's object, overlapping whatever plays.
class ItemSounds : public engine::Component {
    ENGINE_REFLECT(ItemSounds);

public:
    engine::Ref<ItemFallSound> _fallSound;
    engine::AssetRef<engine::AudioClip> _grab;
    engine::AssetRef<engine::AudioClip> _drop;
    engine::AssetRef<engine::AudioClip> _throw;
    engine::AssetRef<engine::AudioClip> _setInCell;

    void Initialize();
    void PlayGrab() { PlayOnce(_grab); }
    void PlayDrop() { PlayOnce(_drop); }
    void PlayThrow() { PlayOnce(_throw); }
    // tag is what the cell asks for: clothes put anywhere but into a clothes cell are silent.
    void PlaySetInCell(world::TypeTag tag);
    void PlayFall(int id);

private:
    void PlayOnce(const engine::AssetRef<engine::AudioClip>& clip);
};

}  // namespace objects
