#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace objects {
class Item;
}

namespace kitchen {

class Sorter;

// One compartment of the shape sorter: a door and the shape toy behind it, refilled from the
// same template when a shape taken out comes back.
class CellSorter : public engine::Component {
    ENGINE_REFLECT(CellSorter);

public:
    static constexpr float kDoorOpenY = -1.34f;

    bool _isOpen = false;
    float _timeAnim = 0.7f;
    engine::Ref<objects::Item> _currentItem;
    engine::TemplateRef _currentSpawnObject;
    bool _currentItemDestroyed = false;
    engine::Ref<Sorter> _sorter;
    engine::Transform _door;
    engine::Transform spawnTransform;
    int _layer = 0;

    bool IsOpen() const { return _isOpen; }
    engine::Ref<objects::Item> GetItem() const { return _currentItem; }
    bool ItemIsStay() const;
    void SetSorter(engine::Ref<Sorter> sorter) { _sorter = sorter; }
    void SetDestroyed(bool value) { _currentItemDestroyed = value; }

    engine::Ref<objects::Item> SetItem(const engine::TemplateRef& templateRef);
    void OpenDoor();
    void ClossedDoor();

    void OnDestroy() override;

private:
    void Follow();
    void Unfollow();
    void OnUp();
    void OnRespawn();

    engine::EventToken _upToken{}, _respawnToken{};
};

}  // namespace kitchen
