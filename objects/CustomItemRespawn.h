#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"

namespace objects {

class Item;

// Brings its item back where it first stood instead of somewhere in the room. The item must
// respawn with its custom logic on, so that its own respawn only raises the event.
class CustomItemRespawn : public engine::Component {
    ENGINE_REFLECT(CustomItemRespawn);

public:
    // A new request starts the wait afresh.
    void RespawnItem();

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task<> RespawnItemAsync(engine::CancellationToken token);

    engine::Ref<Item> _item;
    float _delay = 3.0f;
    engine::Vector3 _initPosition{0, 0, 0};
    engine::CancellationTokenSource _tokenSource;
    engine::Ref<Item> _subscribed;
    engine::EventToken _respawnToken = 0;
};

}  // namespace objects
