/*
 * Runs one tab's list: it fills the tray, moves objects in and out of their slots, and plays an
 * opening scroll once per room in a run. Slots belong to an interactor that is created on first
 * need and dropped on disposal, so methods either create it or check for it. Positions are first
 * left to the layout group; once _isAutoScrollDisabled is set, Update lets the interactor lay out
 * the slots instead. Any touch or scroll change ends the opening scroll early.
 */
#include "shelf/ShelfContentController.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTweens.h"
#include "frame/services/AllServices.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "objects/Character.h"
#include "objects/CharacterSave.h"
#include "objects/Item.h"
#include "shelf/ClothesInShelf.h"
#include "shelf/GameplayExtensions.h"
#include "shelf/ObjectInShelf.h"
#include "shelf/ShelfItemInteractor.h"
#include "shelf/ShelfParent.h"
#include "shelf/TransportInShelf.h"
#include "world/BaseInteractable.h"
#include "world/ClickController.h"
#include "world/Level.h"

namespace shelf {

ENGINE_REGISTER(ShelfContentController, "Gameplay.UI.BottomShelf.ShelfContentController") {
    t.Field("_scroll", &ShelfContentController::_scroll);
    t.Field("_scrollContent", &ShelfContentController::_scrollContent);
    t.Field("_itemParent", &ShelfContentController::_itemParent);
    t.Field("_lerpTime", &ShelfContentController::_lerpTime);
    t.Field("_moveDuration", &ShelfContentController::_moveDuration);
    t.Field("_scrollDuration", &ShelfContentController::_scrollDuration);
    t.Field("_delayBeforeAutoScroll", &ShelfContentController::_delayBeforeAutoScroll);
    t.Field("_startPosAutoScroll", &ShelfContentController::_startPosAutoScroll);
    t.Field("_autoScrollType", &ShelfContentController::_autoScrollType);
    t.Field("IgnoreWidth", &ShelfContentController::_ignoreWidth);
    t.Field("Multiplier", &ShelfContentController::_multiplier);
    t.Field("_bottomPadding", &ShelfContentController::_bottomPadding);
}

void ShelfContentController::OnCreate() {
    if (_scroll) _valueToken = _scroll->OnValueChanged().Add([this](engine::Vector2) { DisableAutoScroll(); }, this);
}

void ShelfContentController::OnDestroy() {
    // The tweens call back into this object, so they must not outlive it.
    _autoScrollTween.Kill();
    _moveSequence.Kill();
    if (_hasTokenSource) _tokenSource.Cancel();
    if (_itemInteractor) _itemInteractor->Detach();
    _itemInteractor.reset();
}

void ShelfContentController::CreateInteractor() {
    if (_itemInteractor) return;
    _itemInteractor = std::make_unique<ShelfItemInteractor>(_scroll, _scrollContent, _itemParent, _lerpTime, _bottomPadding,
                                                             engine::Ref<ShelfContentController>(this));
}

bool ShelfContentController::KeepsOutOfTray(engine::Ref<world::BaseInteractable> object) const {
    auto item = object->GetComponent<objects::Item>();
    // Objects that are not items, such as characters, are never held back here.
    if (!item) return false;
    // Clothes that sit under a character stay with it.
    if (item->GetComponent<ClothesInShelf>() && item->object().GetComponentInParent<objects::Character>(true)) return true;
    auto vehicle = item->GetComponent<TransportInShelf>();
    // A vehicle may enter only if it is a shelf item and is not out in the scene.
    return vehicle && (!item->IsShelfItem || vehicle->TransportInScene());
}

namespace {

// A shelf character's restore leaves it shown for the tray to take, so its record tells.
bool RecordedInTray(const engine::Ref<world::BaseInteractable>& object) {
    auto character = object->GetComponent<objects::Character>();
    if (!character || !character->IsShelfCharacter) return false;
    auto table = objects::CharacterSave::CharacterDataTable();
    auto found = table->find(character->IdForSave);
    // A character without a record counts as not in the tray.
    return found != table->end() && found->second.TypeState == objects::TypeSaveStateCharacter::InShelf;
}

}  // namespace

void ShelfContentController::Initialize(const std::vector<engine::Ref<world::BaseInteractable>>& items) {
    // Initialize may run again, but the scene's lifetime service should hold this object only
    // once.
    if (!_registered) {
        auto lifeTime = frame::AllServices::Container().Single<frame::ISceneLifeTimeController>();
        if (lifeTime) lifeTime->RegisterDisposable(engine::Ref<frame::IDisposableObjectOnScene>(this));
        _registered = true;
    }
    CreateInteractor();
    for (const auto& object : items) {
        // Hidden objects go into the tray; a visible one goes in only if it is a character
        // recorded there.
        if (!object || (object->object().ActiveSelf() && !RecordedInTray(object)) || KeepsOutOfTray(object)) continue;
        AddItemToShelf(object);
    }
    // Objects that stay in the room are registered too, not just those placed above.
    for (const auto& object : items) InitializeItem(object);
    // While this flag is set, AddItemToShelf uses a duration of zero, so the first fill appears in
    // place and later additions glide in.
    _firstOpen = false;
}

void ShelfContentController::InitializeItem(engine::Ref<world::BaseInteractable> dragItem) {
    CreateInteractor();
    _itemInteractor->Register(dragItem);
}

void ShelfContentController::AddItemToShelf(engine::Ref<world::BaseInteractable> item) {
    if (!item) return;
    CreateInteractor();
    auto slot = _itemInteractor->FindOrCreateSlot(item);
    if (!slot || !slot->Rect) return;
    // The list has a single move sequence, so the previous one is ended before it is replaced.
    _moveSequence.Kill(true);
    _moveSequence = engine::Tweens::CreateSequence();
    float d = _firstOpen ? 0 : _moveDuration;
    // Has to come before ParentSize is read, because an item works out its slot size from its
    // picture in this call.
    slot->ApplyToShelf();
    // Keeps the world position, so the object glides to the slot from where it was.
    item->transform().SetParent(slot->Rect->transform(), true);
    auto rect = slot->Rect;
    engine::Vector2 size = slot->ParentSize();
    _moveSequence.Append(engine::UiTweens::SizeDelta(rect, size, d));
    // Stops older tweens on the object, such as the growth at the start of a throw, which would
    // fight over its scale.
    engine::Tweens::Kill(item->transform());
    engine::Tweens::MoveLocal(item->transform(), {0, 0, 0}, d).OnComplete([rect, size] {
        // Sets the final size once more, in case the sequence was stopped before the slot had
        // grown.
        if (rect) rect->SetSizeDelta(size);
    });
    float scale = slot->DeltaSize();
    engine::Tweens::Scale(item->transform(), engine::Vector3{scale, scale, scale}, d);
    auto shown = item;
    _moveSequence.OnComplete([shown] {
        if (shown) shown->object().SetActive(true);
    });
    _moveSequence.SetTarget(this);
    // Set at once, not when the glide ends, so other code already treats the object as being in
    // the tray.
    item->SetIsInShelf(true);
}

void ShelfContentController::GetFromShelf(engine::Ref<world::BaseInteractable> item) {
    _moveSequence.Kill(true);
    if (!_itemInteractor || !item) return;
    auto slot = _itemInteractor->SlotOf(item);
    if (!slot) return;
    if (auto level = world::Level::Instance()) item->transform().SetParent(level->ItemParent(), true);
    slot->DragStarted();
    // Local scale depends on the parent, so the room size is set after the object has left its
    // slot.
    item->transform().SetLocalScale({slot->DefaultItemSize.x, slot->DefaultItemSize.y, 1});
}

// Returns at once in spite of its name: true means that a flight has started, false that there is
// no object or slot or that the slot refused, for instance because one is already running.
bool ShelfContentController::ResetObjectAsync(engine::Ref<world::BaseInteractable> dragObject) {
    if (!dragObject) return false;
    if (_scroll) _scroll->SetEnabled(true);
    if (auto router = world::ClickController::Instance()) router->ReleaseDragItem(dragObject->Drag());
    CreateInteractor();
    auto slot = _itemInteractor->FindOrCreateSlot(dragObject);
    return slot && slot->MoveToShelf();
}

void ShelfContentController::StartAutoScroll() {
    auto level = world::Level::Instance();
    // Without a level, lists are recorded under key 0.
    int key = level ? level->GetSceneId() : 0;
    auto& scrolled = GameplayExtensions::ShelfAutoScrollData()[key];
    auto layout = _scrollContent ? _scrollContent->GetComponent<engine::LayoutGroup>() : engine::Ref<engine::LayoutGroup>();
    const std::string& name = object().Name();
    if (std::find(scrolled.begin(), scrolled.end(), name) != scrolled.end()) {
        // This list has already scrolled in this room, so the interactor takes over the layout
        // straight away.
        _isAutoScrollDisabled = true;
        if (layout) layout->SetEnabled(false);
        return;
    }
    // Recorded before the scroll plays, so a scroll cut short is not repeated.
    scrolled.push_back(name);
    if (_scrollContent && _itemInteractor) {
        float width = 0;
        for (const auto& parent : _itemInteractor->Parents()) {
            // Only slots whose object is in the tray count towards the width.
            if (!parent || !parent->Interactable || !parent->Interactable->IsInShelf()) continue;
            if (auto rect = engine::RectTransform::Of(parent->object())) width += rect->Width();
        }
        float padding = layout ? layout->GetPadding().Horizontal() : 0;
        // The scroll position is a fraction of the content, so the width has to be right before it
        // is set. Three slots of 300 with 40 of padding give 940.
        _scrollContent->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width + padding);
    }
    if (_scroll) {
        _scroll->SetHorizontalNormalizedPosition(_startPosAutoScroll);
        _scroll->SetEnabled(false);
    }
    // Stops an earlier delayed switch from setting the layout flag during this scroll.
    if (_hasTokenSource) _tokenSource.Cancel();
    _tokenSource = engine::CancellationTokenSource();
    _hasTokenSource = true;
    engine::Forget(SwitchToLayout(_tokenSource.Token()));
    _autoScrollTween.Kill();
    auto scroll = _scroll;
    // Moves from the start position to 0 once the delay has passed.
    _autoScrollTween = engine::Tweens::To(
                           this, [scroll] { return scroll ? scroll->HorizontalNormalizedPosition() : 0.0f; },
                           [scroll](float p) {
                               if (scroll) scroll->SetHorizontalNormalizedPosition(p);
                           },
                           0.0f, _scrollDuration)
                           .SetEase(_autoScrollType)
                           .SetDelay(_delayBeforeAutoScroll)
                           .OnComplete([this] { DisableAutoScroll(); });
    // Set last, so a value change raised while the start position is being set finds it false and
    // does not end the scroll.
    _hasAutoScroll = true;
}

engine::Task<> ShelfContentController::SwitchToLayout(engine::CancellationToken token) {
    // The two times are multiplied, not added: a duration of 2 and a delay of 0.5 wait 2 * 0.5 *
    // 0.5 = 0.5 s. No delay means no wait.
    co_await engine::Delay(_scrollDuration * _delayBeforeAutoScroll * 0.5f, token);
    // Lets Update run the interactor's layout, even though the scroll itself may still be playing.
    _isAutoScrollDisabled = true;
}

void ShelfContentController::DisableAutoScroll() {
    if (!_hasAutoScroll) return;
    // Cleared before the steps below, so a callback they cause returns at the guard above.
    _hasAutoScroll = false;
    if (_scrollContent)
        if (auto layout = _scrollContent->GetComponent<engine::LayoutGroup>()) layout->SetEnabled(false);
    if (_scroll) _scroll->SetEnabled(true);
    _autoScrollTween.Kill();
    _autoScrollTween = {};
}

void ShelfContentController::OnPointerDown(const engine::PointerEvent&) { DisableAutoScroll(); }

void ShelfContentController::Update() {
    if (_isAutoScrollDisabled && _itemInteractor) _itemInteractor->Layout(engine::Time::DeltaTime());
}

engine::Task<> ShelfContentController::DisposeAsync() {
    if (_itemInteractor) _itemInteractor->Detach();
    // Update and OnDestroy check for the interactor, so both skip it from here on.
    _itemInteractor.reset();
    if (_hasTokenSource) {
        _tokenSource.Cancel();
        _tokenSource.Dispose();
        // Keeps OnDestroy from cancelling a source that is already disposed.
        _hasTokenSource = false;
    }
    if (_scroll && _valueToken) _scroll->OnValueChanged().Remove(_valueToken);
    _valueToken = 0;
    co_return;
}

}  // namespace shelf
