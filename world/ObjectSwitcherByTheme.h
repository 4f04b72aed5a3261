#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {

// Keeps its object only in one mode: the themed one unless the flag is cleared.
class ObjectSwitcherByTheme : public engine::Component {
    ENGINE_REFLECT(ObjectSwitcherByTheme);

public:
    bool _isThemedObject = true;

    void OnCreate() override;
};

}  // namespace world
