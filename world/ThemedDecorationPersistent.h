/*
 * Declares a component that holds one content key for each mode, the handle of the one it loads
 * and the object made from it. OnCreate starts the private load, which fills those members later;
 * DisposeAsync releases the handle.
 */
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

// A decoration present in both modes, each with its own look, loaded from the content catalogue.
class ThemedDecorationPersistent : public engine::Component, public frame::IDisposableObjectOnScene {
    ENGINE_REFLECT(ThemedDecorationPersistent);

public:
    static constexpr const char* kProcessPrefix = "ThemedDecorationPersistent-";

    engine::AssetRef<engine::AudioMixerGroup> _audioMixer;
    std::string _defaultAssetReference;
    std::string _themedAssetReference;

    // False both while the load is running and after it failed, so it cannot tell the two apart.
    bool IsLoaded() const { return _isLoaded; }
    // The end of the load overwrites whatever was set here before.
    void SetIsLoaded(bool loaded) { _isLoaded = loaded; }
    engine::Object Decoration() const { return _decoration; }

    void OnCreate() override;
    engine::Task<> DisposeAsync() override;

private:
    engine::Task<> Load();

    engine::AssetHandle<engine::TemplateRef> _loadedAssetHandle;
    engine::Object _decoration;
    bool _isLoaded = false;
};

}  // namespace world
