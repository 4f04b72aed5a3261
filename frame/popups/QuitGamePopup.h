/*
 * Holds the popup's parts, its animation settings and the running slide. The optional sequence
 * doubles as the busy flag: it has a value from the start of a slide until its completion callback
 * clears it.
 */
#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace frame {

// The panel that asks whether to leave the app; accepting quits. While shown, the back key
// hides it.
class QuitGamePopup : public engine::Component {
    ENGINE_REFLECT(QuitGamePopup);

public:
    static engine::Ref<QuitGamePopup> Instance();
    // Quits the application unless replaced.
    static std::function<void()>& OnAcceptClickHandler();

    // Changes when a slide ends, not when it starts, so it is still false while the panel comes
    // in.
    bool IsPopupShowed = false;
    engine::Ref<engine::Button> acceptButton;
    engine::Ref<engine::Button> declineButton;
    engine::Ref<engine::UiImage> blackout;

    // Anchored y of the hidden panel; the shown position is 0.
    float _hidePosition = -2000;
    float _duration = 0.5f;
    float _blackOutFade = 0.5f;

    void ShowPopup();
    void HidePopup();
    void OnAcceptClick();
    void TogglePopup(bool state);
    void HandleEscapeButtonSubscription(bool state);
    bool IsAnimating() const { return _tweenSequence.has_value(); }

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeParts();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
    std::optional<engine::Sequence> _tweenSequence;
    // Kept from Start so that OnDestroy can remove these same listeners.
    engine::EventToken acceptToken_ = 0, declineToken_ = 0;
};

}  // namespace frame
