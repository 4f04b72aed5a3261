#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "toolkit/events/EngineEvents.h"

namespace frame {

// Loads one settings data asset from the asset catalogue when its wired action asks.
class DataLoader : public engine::Component {
    ENGINE_REFLECT(DataLoader);

public:
    // Loads _path + _assetName + ".asset"; raises _onLoadSuccess with the asset or _onLoadFail.
    void LoadAsset();

    toolkit::AssetEngineEvent& OnLoadSuccess() { return _onLoadSuccess; }
    toolkit::CustomEngineEvent& OnLoadFail() { return _onLoadFail; }
    void SetAsset(std::string path, std::string assetName) {
        _path = std::move(path);
        _assetName = std::move(assetName);
    }

private:
    std::string _path = "Assets/Settings/";
    std::string _assetName;
    toolkit::AssetEngineEvent _onLoadSuccess;
    toolkit::CustomEngineEvent _onLoadFail;
};

}  // namespace frame
