#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace world {

// Tells whoever made an object that the object is gone.
class OnDestroyAction : public engine::Component {
    ENGINE_REFLECT(OnDestroyAction);

public:
    engine::Event<OnDestroyAction&>& OnDestroyed() { return _onDestroyed; }
    void OnDestroy() override;

private:
    engine::Event<OnDestroyAction&> _onDestroyed;
};

}  // namespace world
