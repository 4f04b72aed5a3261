#pragma once
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// The kit's configuration asset; it carries no settings yet, adjusters only refer to it.
class UIKitConfig : public engine::DataAsset {
    ENGINE_REFLECT(UIKitConfig);
};

}  // namespace toolkit
