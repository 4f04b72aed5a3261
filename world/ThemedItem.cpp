/*
 * Stands in for an item until LoadItem is called, and removes itself at creation in the default
 * mode. LoadItem blocks until the template is loaded, makes the item at the placeholder's position
 * and rotation, and returns it to the caller. The handle stays with the placeholder until the
 * scene disposes of it or another LoadItem replaces it.
 */
#include "world/ThemedItem.h"

#include "engine/audio/AudioSource.h"
#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "objects/Item.h"
#include "world/Level.h"
#include "world/ThemedLoading.h"

namespace world {

ENGINE_REGISTER(ThemedItem, "Sandbox.Gameplay.Themes.ThemedItem") {
    t.Field("_audioMixer", &ThemedItem::_audioMixer);
    t.Field("_assetReference", &ThemedItem::_assetReference);
}

void ThemedItem::OnCreate() {
    if (themed::IsOn()) return;
    // Inactive at once, so the room build finds no placeholder before the destroy lands.
    object().SetActive(false);
    engine::Object::Destroy(object());
}

engine::Ref<objects::Item> ThemedItem::LoadItem() {
    // Built once, so the same name is registered and let go.
    const std::string process = kProcessPrefix + transform().HierarchyPath();
    auto lifeTime = themed::LifeTime();
    if (lifeTime) lifeTime->RegisterInitializable(process);
    // Gives back the handle of an earlier call before the next line overwrites it; on the first
    // call there is nothing to release.
    themed::Release(_loadedAssetHandle);
    _loadedAssetHandle = engine::Catalogue::Load<engine::TemplateRef>(_assetReference);
    auto loaded = _loadedAssetHandle.WaitForCompletion();
    engine::Object made;
    if (loaded) {
        auto level = Level::Instance();
        // Without a level the item becomes a sibling of the placeholder.
        engine::Transform parent = level ? level->ItemParent() : transform().Parent();
        made = loaded->Instantiate(transform().Position(), transform().Rotation(), parent);
    }
    // Done before the failure check below, so a failed load also lets go of the start-up process
    // and still has its handle released at disposal.
    if (lifeTime) {
        lifeTime->UnRegisterInitializable(process);
        lifeTime->RegisterDisposable(engine::Ref<ThemedItem>(this));
    }
    if (!made) {
        engine::Log::Error("Themed item '" + transform().HierarchyPath() + "': '" + _assetReference + "' did not load");
        return {};
    }
    if (auto group = _audioMixer.Get()) engine::RouteSources(made, *group);
    auto item = made.GetComponent<objects::Item>();
    // The made object stays in the scene in this case; only the returned reference is empty.
    if (!item) engine::Log::Error("Themed item '" + transform().HierarchyPath() + "': '" + _assetReference + "' holds no item");
    return item;
}

engine::Task<> ThemedItem::DisposeAsync() {
    themed::Release(_loadedAssetHandle);
    co_return;
}

}  // namespace world
