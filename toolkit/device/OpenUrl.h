#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// A button target that opens the address it is given.
class OpenUrl : public engine::Component {
    ENGINE_REFLECT(OpenUrl);

public:
    // Straight to the platform's link opener, which refuses schemes it does not know.
    void OnUrlButtonPressed(std::string url);
};

}  // namespace toolkit
