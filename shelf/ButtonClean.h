#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace shelf {

class BottomShelf;

// The tray's clean button: a tap brings one object back, a hold past the wait brings all of them,
// with a ring that fills while the finger stays. It is live only while something can come back.
class ButtonClean : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_REFLECT(ButtonClean);

public:
    static constexpr float kPollInterval = 0.1f;
    static constexpr float kFillSmoothTime = 0.1f;

    engine::Ref<BottomShelf> _shelf;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::UiImage> _buttonImage;
    engine::Ref<engine::RectTransform> _loadingBG;
    engine::Ref<engine::UiImage> _loading;
    engine::AssetRef<engine::Sprite> _buttonInactive, _button;
    float _hidePosition = 0;
    float _showPosition = 0;
    float _duration = 0.3f;
    float _timeWait = 1.0f;
    float _damp = -0.2f;

    bool IsInteractible() const { return _interactible; }
    bool IsHold() const { return _isHold; }
    bool IsPolling() const { return _polling; }

    void ShowButton();
    void HideButton();
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void SetLive(bool live);
    void ClearRing();
    engine::Task<> Poll(engine::CancellationToken token);
    engine::Ref<BottomShelf> Shelf() const;

    bool _isHold = false;
    float _time = 0;
    float _refFactor = 0;
    bool _interactible = false;
    bool _polling = false;
    engine::Ref<BottomShelf> _subscribed;
    engine::EventToken _openedToken = 0, _closedToken = 0;
    engine::CancellationTokenSource _tokenSource;
};

}  // namespace shelf
