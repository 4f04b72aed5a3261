/*
 * Passes template copies and data-asset loads straight to the engine's statics, holding no state
 * of its own.
 */
#include "frame/services/AssetProvider.h"

#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"

namespace frame {

// The engine call that takes a position takes a rotation too, hence the identity.
engine::Object AssetProvider::Instantiate(const std::string& path, engine::Vector3 position) {
    return engine::Templates::Instantiate(path, position, engine::Quaternion::Identity());
}

engine::Object AssetProvider::Instantiate(const std::string& path) { return engine::Templates::Instantiate(path); }

std::shared_ptr<engine::DataAsset> AssetProvider::LoadDataAsset(const std::string& path) {
    return engine::Assets::Load<engine::DataAsset>(path);
}

}  // namespace frame
