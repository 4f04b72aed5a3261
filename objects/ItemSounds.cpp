/*
 * Plays an item's clips through the audio source on its own object, while bounces go to the
 * separate fall sound with the caller's id.
 */
#include "objects/ItemSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"

namespace objects {

ENGINE_REGISTER(ItemSounds, "Sandbox.Gameplay.Items.ItemSounds") {
    t.Field("_fallSound", &ItemSounds::_fallSound);
    t.Field("_grab", &ItemSounds::_grab);
    t.Field("_drop", &ItemSounds::_drop);
    t.Field("_throw", &ItemSounds::_throw);
    t.Field("_setInCell", &ItemSounds::_setInCell);
}

void ItemSounds::Initialize() {
    if (_fallSound) _fallSound->Initialize();
}

void ItemSounds::PlaySetInCell(world::TypeTag tag) {
    auto item = GetComponent<Item>();
    // Only clothes are held to the tag; other items, or an object without an Item, play in any
    // cell.
    if (item && item->GetTypeTag() == world::TypeTag::Clothes && tag != world::TypeTag::Clothes) return;
    PlayOnce(_setInCell);
}

void ItemSounds::PlayFall(int id) {
    if (_fallSound) _fallSound->Play(id);
}

void ItemSounds::PlayOnce(const engine::AssetRef<engine::AudioClip>& clip) {
    if (!clip.IsSet()) return;
    auto source = GetComponent<engine::AudioSource>();
    if (!source) return;
    // The clip is fetched last, once there is a source to play it.
    if (auto loaded = clip.Get()) source->PlayOneShot(loaded);
}

}  // namespace objects
