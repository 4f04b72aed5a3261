#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/DataAsset.h"
#include "frame/services/IService.h"

namespace frame {

// Templates and data assets from the game's resource folder.
class IAssetProvider : public IService {
public:
    // A copy of the template at path, at position with no rotation.
    virtual engine::Object Instantiate(const std::string& path, engine::Vector3 position) = 0;
    // A copy at the template's own placement.
    virtual engine::Object Instantiate(const std::string& path) = 0;
    virtual std::shared_ptr<engine::DataAsset> LoadDataAsset(const std::string& path) = 0;

    // The data asset of type T at path; empty when absent or of another type.
    template <class T>
    std::shared_ptr<T> LoadScriptableObject(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadDataAsset(path));
    }
};

}  // namespace frame
