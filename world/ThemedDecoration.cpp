/*
 * Loads a decoration in the themed mode and destroys its own object in the default one. Creation
 * only starts the load and returns; the handle filled by that load stays here until DisposeAsync
 * gives it back.
 */
#include "world/ThemedDecoration.h"

#include "engine/scene/Reflection.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(ThemedDecoration, "Sandbox.Gameplay.Themes.ThemedDecoration") {
    t.Field("_audioMixer", &ThemedDecoration::_audioMixer);
    t.Field("_assetReference", &ThemedDecoration::_assetReference);
}

void ThemedDecoration::OnCreate() {
    if (!themed::IsOn()) {
        engine::Object::Destroy(object());
        return;
    }
    engine::Forget(Load());
}

engine::Task<> ThemedDecoration::Load() {
    auto loading = themed::LoadDecoration(*this, kProcessPrefix, _assetReference, _loadedAssetHandle, _audioMixer);
    _decoration = co_await std::move(loading);
    // Registered after a failed load too, where the decoration is empty; Release checks the handle
    // before giving it back.
    if (auto lifeTime = themed::LifeTime()) lifeTime->RegisterDisposable(engine::Ref<ThemedDecoration>(this));
}

engine::Task<> ThemedDecoration::DisposeAsync() {
    themed::Release(_loadedAssetHandle);
    co_return;
}

}  // namespace world
