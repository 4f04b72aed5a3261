/*
 * Declares the engine-backed asset provider; the interface's typed LoadScriptableObject reaches
 * LoadDataAsset here through the virtual call.
 */
#pragma once
#include "frame/services/IAssetProvider.h"

namespace frame {

class AssetProvider : public IAssetProvider {
public:
    engine::Object Instantiate(const std::string& path, engine::Vector3 position) override;
    engine::Object Instantiate(const std::string& path) override;
    std::shared_ptr<engine::DataAsset> LoadDataAsset(const std::string& path) override;
};

}  // namespace frame
