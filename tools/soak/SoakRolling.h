#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace soak {

// Makes its object a moving body, as a rolling board is: a rider resting on it stays in contact
// with it instead of leaving it the moment both come to rest.
class SoakRolling : public engine::Component {
    ENGINE_REFLECT(SoakRolling);

public:
    void Start() override;
};

}  // namespace soak
