#pragma once
#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "world/BaseInteractable.h"

namespace world {
class Level;
}

namespace objects {

// A loose draggable object of a room. This is the part the room build and the touch routing
// call: its initialisation, its save identifier and its draw order while held and at rest.
class Item : public world::BaseInteractable {
    ENGINE_REFLECT(Item);

public:
    static constexpr int kDragLayer = 1750;

    int IdForSave = 0;
    int IdSaveForRemowe = 0;
    bool IsShelfItem = false;

    engine::Event<Item&>& OnDownItem() { return _onDownItem; }
    engine::Event<Item&>& OnUpItem() { return _onUpItem; }
    engine::Event<int>& OnChangeLayer() { return _onChangeLayer; }

    // Once per item: hooks its drag and takes its draw order from its height.
    void Initialize(bool initConnector);
    bool IsInitialized() const { return _initialized; }
    void InitializeItemSave(int id, engine::Ref<world::Level> level);
    bool IsSaveInitialized() const { return _saveInitialized; }
    void InitializeConnector() {}
    virtual void Respawn(float deltaPos, float delay);
    virtual void ChangeLayer(int order);
    // The draw order of its height: (7 - y) x 100, plus its offset.
    void CalculateLayer();

    void Start() override;
    void OnDestroy() override;

protected:
    int _sortingOrder = 1;
    int _sortingOrderDrag = kDragLayer;
    int _shelfLayer = 1700;

private:
    void HandleDown();
    void HandleUp();

    bool _initialized = false;
    bool _saveInitialized = false;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<world::ICustomDragHandler> _drag;
    engine::Event<Item&> _onDownItem, _onUpItem;
    engine::Event<int> _onChangeLayer;
};

}  // namespace objects
