/*
 * Holds the settings of one tab's row and owns the ShelfItemInteractor that does the work on its
 * slots. The two refer to each other: the controller owns the interactor through _itemInteractor,
 * and the interactor keeps a Ref back, through which its Layout reads IgnoreWidth and Multiplier.
 * The public calls take objects as Refs, so they hand over no ownership.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "frame/scenes/IDisposableObjectOnScene.h"

namespace world {
class BaseInteractable;
}

namespace shelf {

// Only declared here, so a source file that creates, resets or destroys _itemInteractor has to
// include ShelfItemInteractor.h.
class ShelfItemInteractor;

// One tab's row of slots: the initial fill when the room is built, objects going into and out
// of their slots, the one-time glide of the row, and the per-frame layout once it has ended.
class ShelfContentController : public engine::Component,
                               public frame::IDisposableObjectOnScene,
                               public engine::IPointerDownHandler {
    ENGINE_REFLECT(ShelfContentController);

public:
    engine::Ref<engine::ScrollView> _scroll;
    engine::Ref<engine::RectTransform> _scrollContent;
    engine::Ref<engine::RectTransform> _itemParent;
    float _lerpTime = 3;
    float _moveDuration = 0.3f;
    float _scrollDuration = 1.3f;
    float _delayBeforeAutoScroll = 0.2f;
    float _startPosAutoScroll = 1;
    engine::Ease _autoScrollType = engine::Ease::OutQuad;
    // Turns the sign of the slot width in Layout's last wrap test: the width is subtracted when
    // this is set and added when it is not.
    bool _ignoreWidth = false;
    // Despite the name this is added, not multiplied: Layout adds it to a slot's position before
    // comparing with minus a quarter of the view width.
    float _multiplier = 0;
    float _bottomPadding = 0;

    bool IgnoreWidth() const { return _ignoreWidth; }
    float Multiplier() const { return _multiplier; }
    bool IsAutoScrollDisabled() const { return _isAutoScrollDisabled; }
    bool IsAutoScrolling() const { return _hasAutoScroll; }
    // A borrowed pointer, null as long as no interactor is held; it must not outlive the one in
    // _itemInteractor.
    ShelfItemInteractor* Interactor() const { return _itemInteractor.get(); }

    void Initialize(const std::vector<engine::Ref<world::BaseInteractable>>& items);
    void InitializeItem(engine::Ref<world::BaseInteractable> dragItem);
    void AddItemToShelf(engine::Ref<world::BaseInteractable> item);
    void GetFromShelf(engine::Ref<world::BaseInteractable> item);
    bool ResetObjectAsync(engine::Ref<world::BaseInteractable> dragObject);
    void StartAutoScroll();
    void DisableAutoScroll();
    engine::Task<> DisposeAsync() override;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateInteractor();
    engine::Task<> SwitchToLayout(engine::CancellationToken token);
    bool KeepsOutOfTray(engine::Ref<world::BaseInteractable> item) const;

    std::unique_ptr<ShelfItemInteractor> _itemInteractor;
    engine::CancellationTokenSource _tokenSource;
    bool _hasTokenSource = false;
    engine::Sequence _moveSequence;
    engine::Tween _autoScrollTween;
    bool _hasAutoScroll = false;
    bool _firstOpen = true;
    bool _isAutoScrollDisabled = false;
    bool _registered = false;
    engine::EventToken _valueToken = 0;
};

}  // namespace shelf
