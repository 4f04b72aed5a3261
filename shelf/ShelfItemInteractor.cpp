/*
 * Turns taps and drags of a tab's objects into changes of a row of slots, and places those slots
 * whenever Layout runs. A slot has two halves, an ObjectInShelf component on the object and a
 * copied rectangle under the scroll content, joined by a ShelfParent. The order of _parents is the
 * display order, so a drop reorders that list and Layout then walks it. _draggingItem links the
 * handlers with Layout: set when a drag starts, it keeps that slot out of the placing until the
 * drop clears it. Detach has to run while the interactor still exists, since the destructor
 * unhooks nothing.
 */
#include "shelf/ShelfItemInteractor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "objects/Character.h"
#include "shelf/BottomShelf.h"
#include "shelf/CharacterInShelf.h"
#include "shelf/GameplayExtensions.h"
#include "shelf/ItemInShelf.h"
#include "shelf/ShelfContentController.h"
#include "shelf/ShelfParent.h"
#include "world/BaseInteractable.h"
#include "world/DragHandler.h"
#include "world/Level.h"

namespace shelf {

namespace {
engine::Vector3 Scale3(engine::Vector2 v) { return {v.x, v.y, 1}; }
}  // namespace

ShelfItemInteractor::ShelfItemInteractor(engine::Ref<engine::ScrollView> scroll, engine::Ref<engine::RectTransform> scrollContent,
                                         engine::Ref<engine::RectTransform> itemParent, float lerpTime, float bottomPadding,
                                         engine::Ref<ShelfContentController> controller)
    : _scroll(scroll),
      _scrollContent(scrollContent),
      _itemParent(itemParent),
      _lerpTime(lerpTime),
      _bottomPadding(bottomPadding),
      _controller(controller),
      _mainCamera(engine::Camera::Main()) {
    // Both lookups are optional: without a layout group the padding counts as zero, and without a
    // template the row height starts at 0 until the first slot is made.
    if (_scrollContent) _currentLayoutGroup = _scrollContent->GetComponent<engine::LayoutGroup>();
    if (_itemParent) _verticalPlacePos = _itemParent->AnchoredPosition().y;
}

// Nothing here touches other objects: at process exit the world goes away before its
// components, and their handles can no longer be asked. Detach does the unhooking.
ShelfItemInteractor::~ShelfItemInteractor() = default;

void ShelfItemInteractor::Detach() {
    UnregisterAll();
    for (auto& entry : ItemsInShelf)
        if (entry.slot && entry.destroyToken) entry.slot->OnDestroyItem().Remove(entry.destroyToken);
    // Zeroing the tokens, also those of slots already gone, makes a second call find nothing left
    // to remove. The entries and their rectangles stay.
    for (auto& entry : ItemsInShelf) entry.destroyToken = 0;
}

// Hooks an object's drag events once; a repeated call returns early, since doubled handlers would
// answer each tap twice. It makes no slot, so a registered object can be without one until
// FindOrCreateSlot runs.
void ShelfItemInteractor::Register(engine::Ref<world::BaseInteractable> item) {
    if (!item) return;
    // Objects that are gone took their drag events with them.
    std::erase_if(_allItems, [](const Registration& r) { return !r.item || !r.drag; });
    for (const auto& r : _allItems)
        if (r.item == item) return;
    Registration r{item, item->Drag(), {}};
    if (!r.drag) return;
    const void* owner = _controller.Get();
    // The token index stands for the event: 0 click, 1 start, 2 process, 3 end. UnregisterAll
    // removes by the same index, so the two must change together.
    r.tokens[0] = r.drag->OnClick().Add([this](world::ICustomDragHandler& h) { OnClick(h); }, owner);
    r.tokens[1] = r.drag->DragStarted().Add([this](world::ICustomDragHandler& h) { OnDragStarted(h); }, owner);
    r.tokens[2] = r.drag->DragInProcess().Add([this](world::ICustomDragHandler& h) { OnDragInProcess(h); }, owner);
    r.tokens[3] = r.drag->DragEnded().Add([this](world::ICustomDragHandler& h) { OnDragEnded(h); }, owner);
    _allItems.push_back(r);
}

void ShelfItemInteractor::UnregisterAll() {
    // A handler that is gone has dropped its events with it.
    for (auto& r : _allItems) {
        auto drag = r.drag;
        if (!drag) continue;
        drag->OnClick().Remove(r.tokens[0]);
        drag->DragStarted().Remove(r.tokens[1]);
        drag->DragInProcess().Remove(r.tokens[2]);
        drag->DragEnded().Remove(r.tokens[3]);
    }
    _allItems.clear();
}

// The events pass only the handler, so the object is found by comparing handler addresses. An
// unknown handler or an object that is gone gives an empty Ref.
engine::Ref<world::BaseInteractable> ShelfItemInteractor::FindRegistered(const world::ICustomDragHandler& handler) const {
    for (const auto& r : _allItems)
        if (r.item && r.drag.Get() == &handler) return r.item;
    return {};
}

engine::Ref<ObjectInShelf> ShelfItemInteractor::SlotOf(engine::Ref<world::BaseInteractable> item) const {
    for (const auto& entry : ItemsInShelf)
        if (entry.item == item && entry.slot) return entry.slot;
    return {};
}

engine::Ref<ObjectInShelf> ShelfItemInteractor::FindOrCreateSlot(engine::Ref<world::BaseInteractable> item) {
    if (!item) return {};
    if (auto slot = SlotOf(item)) return slot;
    if (!_itemParent || !_scrollContent) return {};
    // The component lives on the object, not on the rectangle, so one that is already there is
    // reused and only the rectangle is made anew.
    engine::Ref<ObjectInShelf> slot = item->GetComponent<ObjectInShelf>();
    if (!slot) {
        if (item->GetComponent<objects::Character>()) slot = item->object().AddComponent<CharacterInShelf>();
        else slot = item->object().AddComponent<ItemInShelf>();
    }
    engine::Object copy = engine::Templates::Instantiate(_itemParent->object());
    copy.transform().SetParent(_scrollContent->transform(), false);
    copy.SetActive(true);
    slot->Rect = engine::RectTransform::Of(copy);
    SlotEntry entry{item, slot, copy, 0};
    // Ties the rectangle's life to the slot component: when that is destroyed, RemoveSlot drops
    // the list entries and destroys the copy.
    entry.destroyToken = slot->OnDestroyItem().Add([this](engine::Ref<ObjectInShelf> gone) { RemoveSlot(gone); }, _controller.Get());
    auto parent = copy.GetComponent<ShelfParent>();
    if (!parent) parent = copy.AddComponent<ShelfParent>();
    parent->ShelfItem = slot;
    parent->Interactable = item;
    // A new slot joins at the end of the display order; only a drop moves it elsewhere.
    _parents.push_back(parent);
    if (slot->Rect) _verticalPlacePos = slot->Rect->AnchoredPosition().y;
    ItemsInShelf.push_back(entry);
    return slot;
}

void ShelfItemInteractor::RemoveSlot(engine::Ref<ObjectInShelf> slot) {
    // Called while the slot component is being destroyed: compare by identity only.
    auto entry = std::find_if(ItemsInShelf.begin(), ItemsInShelf.end(), [&](const SlotEntry& e) { return e.slot.Id() == slot.Id(); });
    if (entry == ItemsInShelf.end()) return;
    // Taken out before the erase, which invalidates the entry iterator; the rectangle is still
    // needed for the final Destroy.
    engine::Object rect = entry->rect;
    for (auto it = _parents.begin(); it != _parents.end(); ++it) {
        if (*it && (*it)->ShelfItem.Id() == slot.Id()) {
            // Otherwise the drag handlers and Layout would go on with a slot that is no longer in
            // the row.
            if (_draggingItem == *it) _draggingItem = {};
            _parents.erase(it);
            break;
        }
    }
    ItemsInShelf.erase(entry);
    if (rect) engine::Object::Destroy(rect);
}

void ShelfItemInteractor::ResetShelfTimer() const {
    if (auto shelf = BottomShelf::Instance()) shelf->ResetTimer();
}

// A tap needs an existing slot, unlike a drag, which makes one. Older tweens are killed first so
// that they don't work against the scale tween started at the end.
void ShelfItemInteractor::OnClick(world::ICustomDragHandler& handler) {
    auto item = FindRegistered(handler);
    auto slot = SlotOf(item);
    if (!item || !slot) return;
    engine::Tweens::Kill(item->transform());
    if (auto level = world::Level::Instance()) item->transform().SetParent(level->ItemParent(), true);
    slot->ThrowRandomPlace();
    slot->DragStarted();
    ResetShelfTimer();
    engine::Tweens::Scale(item->transform(), Scale3(slot->DefaultItemSize), _tweenDuration);
}

void ShelfItemInteractor::OnDragStarted(world::ICustomDragHandler& handler) {
    auto item = FindRegistered(handler);
    auto slot = FindOrCreateSlot(item);
    if (!slot) return;
    ResetShelfTimer();
    slot->DragStarted();
    engine::Tweens::Kill(item->transform());
    _draggingItem = {};
    for (const auto& parent : _parents)
        if (parent && parent->ShelfItem == slot) _draggingItem = parent;
    // The row must not scroll under the finger while an object is dragged; OnDragEnded switches
    // the view back on.
    if (_scroll) _scroll->SetEnabled(false);
}

void ShelfItemInteractor::OnDragInProcess(world::ICustomDragHandler& handler) {
    if (!_draggingItem) return;
    auto item = _draggingItem->Interactable;
    auto slot = _draggingItem->ShelfItem;
    if (!item || !slot) return;
    bool onBand = GameplayExtensions::IsDragOnBottomScreen();
    // DeltaSize is a percentage: at 80 an object over the band shrinks towards 0.8 of its default
    // size, and off the band it grows back to the full size.
    engine::Vector2 target = onBand ? slot->DefaultItemSize * (slot->DeltaSize() / 100.0f) : slot->DefaultItemSize;
    float dt = engine::Time::FixedDeltaTime();
    // The share of the remaining gap closed per call, capped at 1 so the scale can't overshoot.
    // With a step of 0.02 and a _lerpTime of 3 it is 0.06, or 6 percent.
    float t = std::clamp(dt * _lerpTime, 0.0f, 1.0f);
    engine::Vector3 scale = item->transform().LocalScale();
    item->transform().SetLocalScale({scale.x + (target.x - scale.x) * t, scale.y + (target.y - scale.y) * t, scale.z});
    handler.SetClickPosition(target);
    ResetShelfTimer();
    if (onBand) EdgeScroll(dt);
    if (GameplayExtensions::IsOnBottomScreen(item->transform()))
        if (auto shelf = BottomShelf::Instance()) shelf->OpenContentByType(item->ItemType());
}

// The zones are the outer eighths of the screen: at a width of 800, x below 100 or above 700.
bool ShelfItemInteractor::InEdgeZone() const {
    float width = static_cast<float>(engine::Screen::Width());
    float x = world::DragHandler::Position().x;
    return x < width / 8 || x > width - width / 8;
}

void ShelfItemInteractor::EdgeScroll(float deltaTime) {
    if (!_scroll || !_scrollContent) return;
    float width = static_cast<float>(engine::Screen::Width());
    float x = world::DragHandler::Position().x;
    auto viewport = _scroll->Viewport() ? _scroll->Viewport() : engine::RectTransform::Of(_scroll->object());
    float contentWidth = _scrollContent->Width();
    if (!viewport || contentWidth <= 0) return;
    // Works in normalized scroll units, so a longer row gets a smaller step. A view of 500 over
    // content of 1000 with a time step of 0.02 gives 0.5 * 1.1 * 0.02 = 0.011.
    float step = viewport->Width() / contentWidth * _scrollSpeed * deltaTime;
    float p = _scroll->HorizontalNormalizedPosition();
    if (x < width / 8) p -= step;
    else if (x > width - width / 8) p += step;
    else return;
    // A wrapping row has no ends, so its position may leave the range 0 to 1.
    if (!_wrapAround) p = std::clamp(p, 0.0f, 1.0f);
    _scroll->SetHorizontalNormalizedPosition(p);
}

// Tells Layout that the row is moving under a held object, so no gap is opened for it. A row that
// doesn't wrap counts as still once it has reached either end.
bool ShelfItemInteractor::EdgeScrollInProgress() const {
    if (!_draggingItem || !world::DragHandler::IsHold() || !GameplayExtensions::IsDragOnBottomScreen() || !InEdgeZone()) return false;
    if (_wrapAround) return true;
    float p = _scroll ? _scroll->HorizontalNormalizedPosition() : 0;
    return p > 0 && std::abs(p - 1) > 1e-4f;
}

int ShelfItemInteractor::IndexOf(const engine::Ref<ShelfParent>& parent) const {
    for (size_t i = 0; i < _parents.size(); ++i)
        if (_parents[i] == parent) return static_cast<int>(i);
    return -1;
}

bool ShelfItemInteractor::InTray(const engine::Ref<ShelfParent>& parent) const {
    return parent && parent->Interactable && parent->Interactable->IsInShelf();
}

float ShelfItemInteractor::SlotWidth(const engine::Ref<ShelfParent>& parent) const {
    auto rect = parent ? engine::RectTransform::Of(parent->object()) : engine::Ref<engine::RectTransform>();
    return rect ? rect->Width() : 0;
}

// Measures from the slot's position to x and skips slots left of it. With x = 300 and slots at
// 250, 340 and 480 the one at 340 wins; on a tie the earlier slot stays. Empty means nothing lies
// to the right, which the caller reads as the end of the row.
engine::Ref<ShelfParent> ShelfItemInteractor::FindClosest(float x, bool withDragged) const {
    engine::Ref<ShelfParent> closest;
    float best = 0;
    for (const auto& parent : _parents) {
        if (!parent) continue;
        bool dragged = parent == _draggingItem;
        // The dragged slot is judged by the flag alone, whether or not its object counts as in the
        // tray.
        if (dragged ? !withDragged : !InTray(parent)) continue;
        float distance = parent->transform().Position().x - x;
        if (distance < 0) continue;
        if (!closest || distance < best) {
            closest = parent;
            best = distance;
        }
    }
    // In a ring, before the first slot is the same place as after the last, so the end of the list
    // is reported instead.
    if (closest && _wrapAround && !_parents.empty() && closest == _parents.front()) return {};
    return closest;
}

void ShelfItemInteractor::OnDragEnded(world::ICustomDragHandler& handler) {
    // Covers an end event with no drag recorded: the slot is looked up through its object's
    // handler so the drop is still carried out.
    if (!_draggingItem) {
        for (const auto& parent : _parents)
            if (parent && parent->Interactable && parent->Interactable->Drag().Get() == &handler) {
                _draggingItem = parent;
                break;
            }
    }
    if (!_draggingItem) return;
    auto dragged = _draggingItem;
    if (_scroll) _scroll->SetEnabled(true);
    ResetShelfTimer();
    auto item = dragged->Interactable;
    auto slot = dragged->ShelfItem;
    if (!item || !slot) {
        _draggingItem = {};
        return;
    }
    float x = item->transform().Position().x;
    // The dragged slot takes part here, so when it is itself the nearest, both indices agree and
    // the order stays.
    auto closest = FindClosest(x, true);
    int oldIndex = IndexOf(dragged);
    int newIndex = closest ? IndexOf(closest) : static_cast<int>(_parents.size());
    if (oldIndex >= 0 && newIndex != oldIndex) GameplayExtensions::Move(_parents, oldIndex, newIndex);
    if (auto rect = engine::RectTransform::Of(dragged->object())) {
        // The height is set first, because the world position read next must already contain it.
        // The slot then starts at the drop point, and Layout brings it from there to its place.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, _verticalPlacePos + _bottomPadding});
        engine::Vector3 p = rect->transform().Position();
        rect->transform().SetPosition({x, p.y, p.z});
    }
    if (_scrollContent) {
        float right = _currentLayoutGroup ? _currentLayoutGroup->GetPadding().right : 0;
        _scrollContent->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, ContentWidth(false) + right);
    }
    // A blocked object is being taken over (a vehicle growing onto the floor line): its scale is not ours.
    if (!item->IsBlocked()) engine::Tweens::Scale(item->transform(), Scale3(slot->DefaultItemSize), _tweenDuration);
    // Cleared last: FindClosest and ContentWidth above still need to know which slot was dragged.
    _draggingItem = {};
}

float ShelfItemInteractor::ContentWidth(bool withDragged) const {
    float total = 0;
    for (const auto& parent : _parents)
        if (parent && parent != _draggingItem && InTray(parent)) total += SlotWidth(parent);
    if (withDragged && _draggingItem) total += SlotWidth(_draggingItem);
    return total;
}

// Works in passes: measure the row, bring the scroll offset back into range, choose the scrolling
// mode, then place the slots in list order. The dragged slot itself is never placed here.
void ShelfItemInteractor::Layout(float deltaTime) {
    if (!_scrollContent) return;
    bool dragging = static_cast<bool>(_draggingItem) && _draggingItem->Interactable;
    float dragX = dragging ? _draggingItem->Interactable->transform().Position().x : 0;
    auto closest = dragging ? FindClosest(dragX, false) : engine::Ref<ShelfParent>();
    bool onBand = dragging && GameplayExtensions::IsDragOnBottomScreen();
    bool edge = EdgeScrollInProgress();
    float draggedWidth = dragging ? SlotWidth(_draggingItem) : 0;
    // Room for the dragged slot is added only while it is over the band, and not while a wrapping
    // row is edge scrolling.
    float length = ContentWidth(false) + (onBand && (!_wrapAround || !edge) ? draggedWidth : 0);

    engine::Vector2 anchored = _scrollContent->AnchoredPosition();
    // Keeps the offset within one row length: at a length of 400, -430 becomes -30, which shows
    // the same picture in a ring. The velocity is saved before the view is switched off and put
    // back afterwards so that a fling carries on.
    if (length > 0 && (anchored.x <= -length || anchored.x >= length)) {
        engine::Vector2 velocity = _scroll ? _scroll->Velocity() : engine::Vector2{};
        if (_scroll) _scroll->SetEnabled(false);
        _scrollContent->SetAnchoredPosition({std::fmod(anchored.x, length), anchored.y});
        engine::Canvas::ForceUpdateCanvases();
        if (_scroll) {
            _scroll->SetEnabled(true);
            _scroll->SetVelocity(velocity);
        }
    }
    engine::Padding padding = _currentLayoutGroup ? _currentLayoutGroup->GetPadding() : engine::Padding{};
    _scrollContent->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, length + padding.right);

    float viewWidth = 0;
    if (_scroll) {
        auto viewport = _scroll->Viewport() ? _scroll->Viewport() : engine::RectTransform::Of(_scroll->object());
        if (viewport) viewWidth = viewport->Width();
    }
    // The mode is fixed during a drag, since the length changes as the object enters and leaves
    // the band and the row could flip between modes.
    if (!dragging) {
        float narrowest = 0;
        bool any = false;
        for (const auto& parent : _parents) {
            if (!InTray(parent)) continue;
            float w = SlotWidth(parent);
            narrowest = any ? std::min(narrowest, w) : w;
            any = true;
        }
        // The row wraps only if it still overfills the view without its narrowest slot. In a view
        // of 250, three slots of 100 leave 200 and don't wrap; four leave 300 and do.
        _wrapAround = length - narrowest > viewWidth;
        if (_scroll) _scroll->SetMovement(_wrapAround ? engine::MovementType::Unrestricted : engine::MovementType::Elastic);
    }
    float contentX = _scrollContent->AnchoredPosition().x;
    bool ignoreWidth = _controller && _controller->IgnoreWidth();
    float multiplier = _controller ? _controller->Multiplier() : 0;
    float pos = padding.left;
    float follow = std::clamp(deltaTime * _itemsMoveLerp, 0.0f, 1.0f);
    for (const auto& parent : _parents) {
        if (!parent || !parent->Interactable) continue;
        bool isDragged = parent == _draggingItem;
        bool placed = (GameplayExtensions::IsOnBottomScreen(parent->Interactable->transform()) && InTray(parent)) ||
                      (isDragged && !edge);
        if (!placed || isDragged) continue;
        // Opens the gap in front of the slot the object would be dropped before.
        if (parent == closest && onBand && !edge) pos += draggedWidth;
        float w = SlotWidth(parent);
        float centre = pos + w / 2;
        if (_wrapAround) {
            // The slot's centre as seen from the view. With a length of 400, a view of 250, slots
            // of 100 and contentX = -130, the first centre 50 gives -80; its right edge is at -30,
            // so it moves one length on to 450.
            float a = contentX + centre;
            if (a - w / 2 > viewWidth) centre -= length;
            else if (a + w / 2 < 0) centre += length;
            else if (multiplier + a + (ignoreWidth ? -w : w) < -viewWidth / 4) centre += length;
        }
        auto rect = engine::RectTransform::Of(parent->object());
        if (rect) {
            engine::Vector2 now = rect->AnchoredPosition();
            engine::Vector2 target{centre, _verticalPlacePos + _bottomPadding};
            // Far moves, such as a slot changing sides in a long row, are made at once instead of
            // gliding across the view; shorter ones close a share of the gap per call.
            if (std::abs(now.x - centre) >= SMoveOffset) rect->SetAnchoredPosition(target);
            else rect->SetAnchoredPosition(now + (target - now) * follow);
        }
        // Carries a wrap shift on to the next slot. In the example above pos becomes 500, so the
        // second slot starts at centre 550, lies beyond the view and is taken back to 150.
        pos = centre + w / 2;
    }
}

}  // namespace shelf
