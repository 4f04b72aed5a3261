#pragma once
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/bundle/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Task.h"

namespace frame {
class ISceneLifeTimeController;
class IThemeService;
}  // namespace frame

namespace world {

// What the themed loaders share: the mode as read now, the scene's lifetime controller, and the
// load of one decoration as a child of its component under a named start-up process.
namespace themed {

bool IsOn();
std::shared_ptr<frame::ISceneLifeTimeController> LifeTime();

// Loads key as a child of owner and routes its sounds to mixer. The start-up process named
// prefix + owner's hierarchy path is held while it loads and let go however the load ends, so a
// failed load (logged) never keeps the scene from becoming ready. None when it failed.
engine::Task<engine::Object> LoadDecoration(engine::Component& owner, std::string prefix, std::string key,
                                            engine::AssetHandle<engine::TemplateRef>& handle,
                                            engine::AssetRef<engine::AudioMixerGroup> mixer);

// Releases a handle that is still valid; nothing otherwise.
void Release(engine::AssetHandle<engine::TemplateRef>& handle);

}  // namespace themed
}  // namespace world
