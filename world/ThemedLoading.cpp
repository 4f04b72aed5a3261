/*
 * Shared steps of the themed components: reading the mode, finding the scene's lifetime
 * controller, loading a decoration and releasing its handle. The services are looked up on each
 * call and may be absent, in which case the mode counts as off and loads go on without registering
 * a process. The caller owns the handle that LoadDecoration fills and must release it.
 */
#include "world/ThemedLoading.h"

#include "engine/audio/AudioSource.h"
#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "frame/services/IThemeService.h"

namespace world::themed {

bool IsOn() {
    auto theme = frame::AllServices::Container().Single<frame::IThemeService>();
    return theme && theme->IsHalloweenOn();
}

std::shared_ptr<frame::ISceneLifeTimeController> LifeTime() {
    return frame::AllServices::Container().Single<frame::ISceneLifeTimeController>();
}

// The prefix and key are copied into the task, but owner and handle are references used inside it,
// so both must outlive it.
engine::Task<engine::Object> LoadDecoration(engine::Component& owner, std::string prefix, std::string key,
                                            engine::AssetHandle<engine::TemplateRef>& handle,
                                            engine::AssetRef<engine::AudioMixerGroup> mixer) {
    // Fixed before the wait, so the name let go matches the one registered even if owner is moved
    // in the hierarchy meanwhile.
    const std::string process = prefix + owner.transform().HierarchyPath();
    auto lifeTime = LifeTime();
    if (lifeTime) lifeTime->RegisterInitializable(process);
    handle = engine::Catalogue::Load<engine::TemplateRef>(key);
    // The wait runs on a local handle, apart from the caller's member.
    engine::AssetHandle<engine::TemplateRef> loading = handle;
    auto wait = loading.Await();
    std::shared_ptr<engine::TemplateRef> loaded = co_await std::move(wait);
    engine::Object made = loaded ? loaded->Instantiate(owner.transform()) : engine::Object{};
    if (!made) {
        engine::Log::Error("Themed decoration '" + owner.transform().HierarchyPath() + "': '" + key + "' did not load");
        if (lifeTime) lifeTime->UnRegisterInitializable(process);
        co_return engine::Object{};
    }
    if (auto group = mixer.Get()) engine::RouteSources(made, *group);
    // Let go only after the sounds are routed, so the process covers the whole set-up.
    if (lifeTime) lifeTime->UnRegisterInitializable(process);
    co_return made;
}

void Release(engine::AssetHandle<engine::TemplateRef>& handle) {
    if (handle.IsValid()) engine::Catalogue::Release(handle);
}

}  // namespace world::themed
