/*
 * Loads one of two decorations, picked by the mode at creation, so unlike a themed-only decoration
 * its object stays in both modes. The load runs on after OnCreate returns, and the handle is held
 * until DisposeAsync.
 */
#include "world/ThemedDecorationPersistent.h"

#include "engine/scene/Reflection.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(ThemedDecorationPersistent, "Sandbox.Gameplay.Themes.ThemedDecorationPersistent") {
    t.Field("_audioMixer", &ThemedDecorationPersistent::_audioMixer);
    t.Field("_defaultAssetReference", &ThemedDecorationPersistent::_defaultAssetReference);
    t.Field("_themedAssetReference", &ThemedDecorationPersistent::_themedAssetReference);
}

void ThemedDecorationPersistent::OnCreate() { engine::Forget(Load()); }

engine::Task<> ThemedDecorationPersistent::Load() {
    // The mode is read once here, so a later switch does not swap the decoration.
    const std::string& key = themed::IsOn() ? _themedAssetReference : _defaultAssetReference;
    auto loading = themed::LoadDecoration(*this, kProcessPrefix, key, _loadedAssetHandle, _audioMixer);
    _decoration = co_await std::move(loading);
    if (auto lifeTime = themed::LifeTime()) lifeTime->RegisterDisposable(engine::Ref<ThemedDecorationPersistent>(this));
    // Set last, once the wait is over; a failed load yields an empty object and leaves this false.
    _isLoaded = static_cast<bool>(_decoration);
}

engine::Task<> ThemedDecorationPersistent::DisposeAsync() {
    themed::Release(_loadedAssetHandle);
    co_return;
}

}  // namespace world
