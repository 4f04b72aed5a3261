#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

class GameEventListener;

// An event as a data asset: scene listeners register while enabled, anybody holding the
// asset raises it.
class GameEvent : public engine::DataAsset {
    ENGINE_REFLECT(GameEvent);

public:
    // Last registered first. The position counts down and the list is read afresh at each
    // step, so a listener that removes itself while called does not disturb the others.
    void Invoke();

    // Appends unless already registered.
    virtual void AddListener(engine::Ref<GameEventListener> listener);
    virtual void RemoveListener(engine::Ref<GameEventListener> listener);

    const std::vector<engine::Ref<GameEventListener>>& Listeners() const { return _eventListeners; }

private:
    std::vector<engine::Ref<GameEventListener>> _eventListeners;
};

}  // namespace toolkit
