#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "world/ICustomDragHandler.h"

namespace world {
class BaseInteractable;
}

namespace shelf {

class ObjectInShelf;
class ShelfContentController;
class ShelfParent;

// The row of one tab: which object sits in which slot, the slots in display order, the answer to
// taps and drags of the tab's objects, and the per-frame layout that lets a long row wrap around.
class ShelfItemInteractor {
public:
    static constexpr float _itemsMoveLerp = 11.0f;
    static constexpr float _tweenDuration = 0.3f;
    static constexpr float _scrollSpeed = 1.1f;
    static constexpr float SMoveOffset = 550.0f;

    ShelfItemInteractor(engine::Ref<engine::ScrollView> scroll, engine::Ref<engine::RectTransform> scrollContent,
                        engine::Ref<engine::RectTransform> itemParent, float lerpTime, float bottomPadding,
                        engine::Ref<ShelfContentController> controller);
    ~ShelfItemInteractor();
    // Lets go of every object's events; called before the interactor goes with its list.
    void Detach();
    ShelfItemInteractor(const ShelfItemInteractor&) = delete;
    ShelfItemInteractor& operator=(const ShelfItemInteractor&) = delete;

    void Register(engine::Ref<world::BaseInteractable> item);
    void UnregisterAll();
    // The object's slot component, made with its slot rectangle when it has none.
    engine::Ref<ObjectInShelf> FindOrCreateSlot(engine::Ref<world::BaseInteractable> item);
    engine::Ref<ObjectInShelf> SlotOf(engine::Ref<world::BaseInteractable> item) const;
    const std::vector<engine::Ref<ShelfParent>>& Parents() const { return _parents; }
    float VerticalPlacePos() const { return _verticalPlacePos; }
    bool IsWrapAround() const { return _wrapAround; }
    bool IsDragging() const { return static_cast<bool>(_draggingItem); }

    void Layout(float deltaTime);

private:
    struct Registration {
        engine::Ref<world::BaseInteractable> item;
        engine::Ref<world::ICustomDragHandler> drag;
        std::array<engine::EventToken, 4> tokens{};
    };
    struct SlotEntry {
        engine::Ref<world::BaseInteractable> item;
        engine::Ref<ObjectInShelf> slot;
        engine::Object rect;
        engine::EventToken destroyToken = 0;
    };

    engine::Ref<world::BaseInteractable> FindRegistered(const world::ICustomDragHandler& handler) const;
    void OnClick(world::ICustomDragHandler& handler);
    void OnDragStarted(world::ICustomDragHandler& handler);
    void OnDragInProcess(world::ICustomDragHandler& handler);
    void OnDragEnded(world::ICustomDragHandler& handler);
    void RemoveSlot(engine::Ref<ObjectInShelf> slot);
    void EdgeScroll(float deltaTime);
    bool InEdgeZone() const;
    bool EdgeScrollInProgress() const;
    // The slot right of x that is nearest to it, among the slots in the tray (and the dragged one).
    engine::Ref<ShelfParent> FindClosest(float x, bool withDragged) const;
    int IndexOf(const engine::Ref<ShelfParent>& parent) const;
    bool InTray(const engine::Ref<ShelfParent>& parent) const;
    float SlotWidth(const engine::Ref<ShelfParent>& parent) const;
    float ContentWidth(bool withDragged) const;
    void ResetShelfTimer() const;

    engine::Ref<engine::ScrollView> _scroll;
    engine::Ref<engine::RectTransform> _scrollContent;
    engine::Ref<engine::RectTransform> _itemParent;
    float _lerpTime;
    float _bottomPadding;
    engine::Ref<ShelfContentController> _controller;
    engine::Ref<engine::LayoutGroup> _currentLayoutGroup;
    engine::Ref<engine::Camera> _mainCamera;

    std::vector<Registration> _allItems;
    std::vector<SlotEntry> ItemsInShelf;
    std::vector<engine::Ref<ShelfParent>> _parents;
    engine::Ref<ShelfParent> _draggingItem;
    float _verticalPlacePos = 0;
    bool _wrapAround = false;
};

}  // namespace shelf
