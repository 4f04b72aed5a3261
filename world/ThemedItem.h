#pragma once
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/bundle/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "frame/scenes/IDisposableObjectOnScene.h"

namespace objects {
class Item;
}

namespace world {

// A placeholder for an item of the themed mode: gone in the default mode; in the themed mode the
// room build asks it for its item, loaded from the content catalogue.
class ThemedItem : public engine::Component, public frame::IDisposableObjectOnScene {
    ENGINE_REFLECT(ThemedItem);

public:
    static constexpr const char* kProcessPrefix = "ThemedItem-";

    engine::AssetRef<engine::AudioMixerGroup> _audioMixer;
    std::string _assetReference;

    // Loads the item at once and places it at the placeholder in the room's item parent; none
    // (logged) when the load fails or the template holds no item.
    engine::Ref<objects::Item> LoadItem();

    void OnCreate() override;
    engine::Task<> DisposeAsync() override;

private:
    engine::AssetHandle<engine::TemplateRef> _loadedAssetHandle;
};

}  // namespace world
