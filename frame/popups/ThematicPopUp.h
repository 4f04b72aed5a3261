/*
 * Declares the offer's panel, with what belongs to one popup kept in members and what outlasts it
 * reached through static accessors. Those accessors return references, so other code sets an
 * action by assigning to it, and a new assignment replaces the previous action.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/UiSkeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/locale/LocalizedText.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "frame/popups/ThematicPopUpLocalization.h"

namespace frame {

// The themed-mode offer: shown at most once per process while no choice is stored; accepting
// stores 1, declining 0, closing any other way stores nothing.
class ThematicPopUp : public engine::Component {
    ENGINE_REFLECT(ThematicPopUp);

public:
    // Marks that no panel music is playing; StopPanelAudio returns early on it.
    static constexpr int kNoSound = -2222;

    static engine::Ref<ThematicPopUp> Instance();
    static std::function<void()>& OnAcceptButtonClicked();
    static std::function<void()>& OnPopUpActivatedAction();
    static std::function<void()>& OnPopUpClosedAction();
    // True once the offer has been shown in this process; an engine reset clears it.
    static bool& s_shown();

    static bool HasChoice();
    static bool IsThematicModeEnabled();
    static void SaveChoice(bool enabled);

    // Follows the end of a slide. Together with IsAnimating it decides whether ShowPopup and
    // HidePopup act.
    bool IsPopupShowed = false;

    engine::Ref<engine::UiImage> _blackout;
    engine::Ref<engine::Button> _blackoutButton, _acceptButton, _declineButton, _closeButton;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::UiSkeleton> _animation;
    engine::Ref<engine::LocalizedText> _headerTitleLocalize, _bottomTextLocalize;
    std::shared_ptr<ThematicPopUpLocalization> _localizationTerms;  // none: the default terms
    engine::Ref<engine::GraphicRaycaster> _graphicRaycaster;
    engine::AssetRef<engine::AudioClip> _popUpMusic, _clickSound;

    // Anchored y the panel slides to when hiding, against 0 when shown.
    float _hiddenPosition = -1200;
    float _animDuration = 0.5f;
    float _blackOutFade = 0.85f;
    int _popUpSound = kNoSound;

    void Init();
    void PreparePanel();
    void DisablePopUp();
    void ShowPopup();
    // The action runs after the slide out, and is dropped if the popup is not shown or is still
    // moving.
    void HidePopup(std::function<void()> actionWhenComplete = nullptr);
    void TogglePopup(bool enabled, std::function<void()> actionOnComplete = nullptr);
    void RunSkeletonAnimation();
    void OnAnimationCycleComplete();
    void PlayPanelAudio();
    void StopPanelAudio();
    void PlayClickSound();
    void UpdateLocale();
    static void UpdateTextTerm(const engine::Ref<engine::LocalizedText>& text, const engine::LocalizedString& term,
                               const engine::LocalizedString& fontTerm);
    void SubscribeToEscapeButton();
    void UnsubscribeFromEscapeButton();
    void UnsubscribeFromAudioRestart();
    void HandleEscapeButtonSubscription(bool state);
    bool IsAnimating() const { return _tweenSequence.has_value(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    // Has a value while a slide runs, and is cleared by the completion callback.
    std::optional<engine::Sequence> _tweenSequence;
    // Token of the handler that restarts the music at each animation cycle; 0 means none is added.
    engine::EventToken cycleToken_ = 0;
};

}  // namespace frame
