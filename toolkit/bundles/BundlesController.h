#pragma once
#include <string>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Names the product's content bundle.
class BundlesController : public engine::DataAsset {
    ENGINE_REFLECT(BundlesController);

public:
    // Where the authored asset lives, for Assets::Load<BundlesController>.
    static constexpr const char* kAssetPath = "BundlesController";

    // How the content was packed; nothing reads it at run time.
    bool scenesAsSeperateBundles = true;
    std::string productName;
};

}  // namespace toolkit
