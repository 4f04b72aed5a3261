#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Keeps an interface element's starting proportions while one side is set: width wins over
// height; 0 leaves a side unset. Sizes are relative to the element's anchors.
class RelativeStreching : public engine::Component {
    ENGINE_REFLECT(RelativeStreching);

public:
    float width = 0;
    float height = 0;
    float initWidth = 0;
    float initHeight = 0;

    void Start() override;
    void Update() override;
};

}  // namespace toolkit
