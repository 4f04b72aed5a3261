#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/TypeSpetialItemStatus.h"

namespace objects {
class Item;
}
namespace world {
class Cell;
}

namespace kitchen {

// A cup, bowl or plate: it holds food or is empty, and is clean or dirty. Food stacked on it
// stays inside; taking the food off leaves it empty and dirty. A respawn makes a fresh dirty
// dish of the same kind.
class Dishes : public engine::Component {
    ENGINE_REFLECT(Dishes);

public:
    using Status = objects::TypeSpetialItemStatus;

    void SetFoodStatus(Status status);
    void SetDishesStatus(Status status);
    void ChangeLayer(int layer);
    void ChangeLayerAtachDown();
    void ChangeLayerAtachUp() { ChangeLayerAtachDown(); }
    void SetObjectInCell(engine::Ref<objects::Item> item);
    void UpdateStatus();
    void ClearCell(engine::Ref<world::Cell> cell);
    void RespawnItem();
    void SetClearStatus() { _isDirty = false; }
    void SetFoodStart(bool value) { _isFoodStart = value; }
    void SetRespawnFromDelete(bool value) { _isRespawn = value; }

    Status TypeSpetialItemStatus() const { return typeSpetialItemStatus; }
    Status FoodStatus() const { return _itemStatus; }
    const std::vector<engine::Ref<engine::SpriteRenderer>>& AllSprites() const { return allprites; }
    bool IsDirty() const { return _isDirty; }
    engine::Event<Status>& OnChangeStatus() { return _onChangeStatus; }

    void Start() override;

    // Editor values.
    Status _itemStatus = Status::Standart;
    engine::TemplateRef _templateBowl;
    engine::Object dirtObject;
    engine::Object foodObject;
    bool _isFoodStart = false;
    bool _isRespawn = true;
    bool _isBowl = false;
    Status typeSpetialItemStatus = Status::Standart;
    std::vector<engine::Ref<engine::SpriteRenderer>> upperSprites;
    std::vector<engine::Ref<engine::SpriteRenderer>> lowerSprites;
    bool _haveConnectrer = true;
    bool _setDirtyAfterConnecting = true;

private:
    engine::Ref<objects::Item> Item() const;
    engine::Ref<engine::SpriteRenderer> OwnSprite() const;
    void FollowFood(engine::Ref<objects::Item> food);

    engine::Ref<objects::Item> _foodItem;
    engine::EventToken _foodToken{};
    std::vector<engine::Ref<engine::SpriteRenderer>> allprites;
    bool _isDirty = false;
    engine::Event<Status> _onChangeStatus;
};

}  // namespace kitchen
