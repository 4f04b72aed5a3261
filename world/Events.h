#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace world {

// A solved problem, for whoever listens.
class Events : public engine::Component {
    ENGINE_REFLECT(Events);

public:
    static engine::Event<>& OnProblemIsSolved();
};

}  // namespace world
