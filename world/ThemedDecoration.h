#pragma once
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/bundle/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "frame/scenes/IDisposableObjectOnScene.h"

namespace world {

// A decoration that exists only in the themed mode, loaded from the content catalogue without
// holding up the scene's creation.
class ThemedDecoration : public engine::Component, public frame::IDisposableObjectOnScene {
    ENGINE_REFLECT(ThemedDecoration);

public:
    static constexpr const char* kProcessPrefix = "ThemedDecoration-";

    engine::AssetRef<engine::AudioMixerGroup> _audioMixer;
    std::string _assetReference;

    engine::Object Decoration() const { return _decoration; }

    void OnCreate() override;
    engine::Task<> DisposeAsync() override;

private:
    engine::Task<> Load();

    engine::AssetHandle<engine::TemplateRef> _loadedAssetHandle;
    engine::Object _decoration;
};

}  // namespace world
