#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/WiredEvent.h"
#include "toolkit/events/GameEvent.h"

namespace toolkit {

// Registers with its event asset exactly while enabled and answers it with its response.
class GameEventListener : public engine::Component {
    ENGINE_REFLECT(GameEventListener);

public:
    void OnEnable() override;
    void OnDisable() override;
    void OnEventInvoked();

    const std::shared_ptr<GameEvent>& GetEvent() const { return _event; }
    void SetEvent(std::shared_ptr<GameEvent> event) { _event = std::move(event); }
    engine::WiredEvent& Response() { return _response; }

private:
    std::shared_ptr<GameEvent> _event;
    engine::WiredEvent _response;
};

}  // namespace toolkit
