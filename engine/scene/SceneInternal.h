#pragma once
// Private to engine/scene: what its files share.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/DataAsset.h"

namespace engine::detail {

// Loads (or finds loaded) the data asset at path; on failure none and error says why.
std::shared_ptr<DataAsset> LoadDataAsset(const std::string& path, std::string& error);
bool TemplateExists(const std::string& path);
// Unknown names are errors rather than warnings (SceneData::SetStrict).
bool StrictLoading();
void UnloadDataAsset(const std::string& path);
// With release, their fields are reset too (Engine::Reset), which frees rings of assets.
void ClearDataAssets(bool release);
// Every problem of a data asset file, read afresh (not the shared instance).
std::vector<std::string> CheckDataAsset(const std::string& path);
// Keys beginning with "//" are comments authors may put anywhere.
inline bool IsComment(const std::string& key) { return key.size() >= 2 && key[0] == '/' && key[1] == '/'; }

}  // namespace engine::detail
