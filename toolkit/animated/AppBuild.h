#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Writes the version and build number into the label on its object.
class AppBuild : public engine::Component {
    ENGINE_REFLECT(AppBuild);

public:
    void Start() override;
};

}  // namespace toolkit
