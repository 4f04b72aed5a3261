#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace frame {

// Marks the menu's panorama; it has no behaviour of its own.
class ScrollMainMeny : public engine::Component {
    ENGINE_REFLECT(ScrollMainMeny);
};

}  // namespace frame
