#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {

// Marks a shelf template that belongs to the themed mode only.
class ThemedMark : public engine::Component {
    ENGINE_REFLECT(ThemedMark);
};

}  // namespace world
