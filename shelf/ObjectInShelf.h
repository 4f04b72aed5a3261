#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace shelf {

// What a world object carries while it belongs to a shelf tab: its slot rectangle, the sizes it
// takes there and in the room, and the kind-specific steps of entering and leaving the tray.
class ObjectInShelf : public engine::Component {
    ENGINE_REFLECT(ObjectInShelf);

public:
    engine::Vector2 _parentSize{200, 220};
    float _deltaSize = 100;
    // The slot rectangle; set when the tab list makes the slot.
    engine::Ref<engine::RectTransform> Rect;
    // The object's scale in the room.
    engine::Vector2 DefaultItemSize{1, 1};

    engine::Vector2 ParentSize() const { return _parentSize; }
    float DeltaSize() const { return _deltaSize; }
    engine::Event<engine::Ref<ObjectInShelf>>& OnDestroyItem() { return _onDestroyItem; }

    virtual void ApplyToShelf() {}
    virtual void DragStarted() {}
    // Starts the flight back to the tray; false when one is already running.
    virtual bool MoveToShelf() { return false; }
    virtual void ThrowRandomPlace() {}

protected:
    engine::Event<engine::Ref<ObjectInShelf>> _onDestroyItem;
};

}  // namespace shelf
