/*
 * Runs the themed-mode offer from the first check to the stored answer. Init disables the panel if
 * a choice exists; otherwise it wires the buttons and shows the offer unless this process has
 * shown it already. Showing starts the animation and music, fills the texts and runs the activated
 * action before the slide. Hiding stops the music and runs the closed action before the slide,
 * while an action passed to HidePopup waits until the slide has ended.
 */
#include "frame/popups/ThematicPopUp.h"

#include "engine/audio/Sounds.h"
#include "engine/core/Engine.h"
#include "engine/scene/Reflection.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/popups/PopupSlide.h"
#include "frame/services/ThematicMode.h"

namespace frame {

ENGINE_REGISTER(ThematicPopUp, "WendaKolp.Structure.ThematicPopUp") {
    t.Field("_blackout", &ThematicPopUp::_blackout);
    t.Field("_blackoutButton", &ThematicPopUp::_blackoutButton);
    t.Field("_acceptButton", &ThematicPopUp::_acceptButton);
    t.Field("_declineButton", &ThematicPopUp::_declineButton);
    t.Field("_closeButton", &ThematicPopUp::_closeButton);
    t.Field("_rect", &ThematicPopUp::_rect);
    t.Field("_animation", &ThematicPopUp::_animation);
    t.Field("_headerTitleLocalize", &ThematicPopUp::_headerTitleLocalize);
    t.Field("_bottomTextLocalize", &ThematicPopUp::_bottomTextLocalize);
    t.Field("_localizationTerms", &ThematicPopUp::_localizationTerms);
    t.Field("_graphicRaycaster", &ThematicPopUp::_graphicRaycaster);
    t.Field("_popUpMusic", &ThematicPopUp::_popUpMusic);
    t.Field("_clickSound", &ThematicPopUp::_clickSound);
}

namespace {

// Kept outside the component so that the shown flag and the actions survive a menu reload, which
// brings a new popup.
struct Statics {
    engine::Ref<ThematicPopUp> instance;
    std::function<void()> onAccept, onActivated, onClosed;
    bool shown = false;
};

Statics& S() {
    static Statics s;
    return s;
}

// s_shown lasts for the process; an engine reset stands for a new process.
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { S() = Statics{}; });
    return true;
}();

// An action nobody has set is empty, and calling an empty std::function would throw.
void Run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

engine::Ref<ThematicPopUp> ThematicPopUp::Instance() { return S().instance; }
std::function<void()>& ThematicPopUp::OnAcceptButtonClicked() { return S().onAccept; }
std::function<void()>& ThematicPopUp::OnPopUpActivatedAction() { return S().onActivated; }
std::function<void()>& ThematicPopUp::OnPopUpClosedAction() { return S().onClosed; }
bool& ThematicPopUp::s_shown() { return S().shown; }

bool ThematicPopUp::HasChoice() { return ThematicMode::HasChoice(); }
bool ThematicPopUp::IsThematicModeEnabled() { return ThematicMode::IsThematicModeEnabled(); }
void ThematicPopUp::SaveChoice(bool enabled) { ThematicMode::SaveChoice(enabled); }

void ThematicPopUp::OnCreate() {
    if (!S().instance) S().instance = GetComponent<ThematicPopUp>();
    IsPopupShowed = false;
}

void ThematicPopUp::Init() {
    if (ThematicMode::HasChoice()) {
        DisablePopUp();
        return;
    }
    PreparePanel();
    // If the offer was already shown, the panel stays wired but hidden.
    if (!S().shown) ShowPopup();
}

void ThematicPopUp::DisablePopUp() {
    if (_rect) _rect->object().SetActive(false);
}

// Each call adds another set of listeners, so it should run once per popup.
void ThematicPopUp::PreparePanel() {
    auto close = [this] { HidePopup(); };
    if (_blackoutButton) _blackoutButton->OnClick().AddListener(close);
    if (_closeButton) _closeButton->OnClick().AddListener(close);
    if (_acceptButton)
        _acceptButton->OnClick().AddListener([this] {
            // The choice is stored before hiding because HidePopup runs the closed action at once,
            // and code reached from there may depend on the new choice.
            ThematicMode::SaveChoice(true);
            HidePopup(S().onAccept);
        });
    if (_declineButton)
        _declineButton->OnClick().AddListener([this] {
            // Declining stores an answer too, so later calls to Init take the disabled path.
            ThematicMode::SaveChoice(false);
            HidePopup();
        });
}

void ThematicPopUp::ShowPopup() {
    if (IsPopupShowed || IsAnimating()) return;
    RunSkeletonAnimation();
    PlayPanelAudio();
    UpdateLocale();
    // Set before the activated action runs, so code called from it already sees the offer as
    // shown.
    S().shown = true;
    Run(S().onActivated);
    TogglePopup(true);
}

void ThematicPopUp::HidePopup(std::function<void()> actionWhenComplete) {
    // A close tap during the slide in is ignored, since IsPopupShowed turns true when that slide
    // ends.
    if (!IsPopupShowed || IsAnimating()) return;
    // The restart handler goes first; otherwise an animation cycle ending during the slide out
    // would start the music again.
    UnsubscribeFromAudioRestart();
    StopPanelAudio();
    PlayClickSound();
    Run(S().onClosed);
    TogglePopup(false, std::move(actionWhenComplete));
}

void ThematicPopUp::TogglePopup(bool enabled, std::function<void()> actionOnComplete) {
    if (_tweenSequence) {
        // The copy keeps the old sequence reachable while the field is cleared, so the kill does
        // not act on a sequence still marked as running.
        engine::Sequence running = *_tweenSequence;
        _tweenSequence.reset();
        running.Kill(true);
    }
    if (_graphicRaycaster) _graphicRaycaster->SetEnabled(enabled);
    engine::Ref<ThematicPopUp> self = GetComponent<ThematicPopUp>();
    // By default the panel shows at y 0 with alpha 0.85, and hides at y -1200 with alpha 0, each
    // in 0.5 seconds.
    _tweenSequence = PopupSlide(_rect, enabled ? 0.0f : _hiddenPosition,
                                enabled ? engine::Ease::OutBack : engine::Ease::InBack, _blackout,
                                enabled ? _blackOutFade : 0.0f, _animDuration,
                                [self, enabled, actionOnComplete] {
                                    auto* popup = self.Get();
                                    // If the popup was destroyed during the slide, everything
                                    // below is skipped, including actionOnComplete.
                                    if (!popup) return;
                                    popup->_tweenSequence.reset();
                                    popup->IsPopupShowed = enabled;
                                    if (enabled)
                                        popup->SubscribeToEscapeButton();
                                    else
                                        popup->UnsubscribeFromEscapeButton();
                                    Run(actionOnComplete);
                                });
    _tweenSequence->SetTarget(self);
}

void ThematicPopUp::RunSkeletonAnimation() {
    if (!_animation) return;
    // Removing the earlier handler keeps one restart per cycle when the animation is started
    // again.
    UnsubscribeFromAudioRestart();
    cycleToken_ = _animation->State().Completed().Add([this](engine::TrackEntry) { OnAnimationCycleComplete(); });
    _animation->SetAnimation(0, "animation", true);
}

void ThematicPopUp::OnAnimationCycleComplete() { PlayPanelAudio(); }

void ThematicPopUp::PlayPanelAudio() {
    // Stopping the previous sound keeps two copies of the music from overlapping when a cycle
    // restarts it. With no clip set, the id stays kNoSound.
    if (_popUpSound != kNoSound) StopPanelAudio();
    if (auto music = _popUpMusic.Get()) _popUpSound = engine::Sounds::PlaySound(music);
}

void ThematicPopUp::StopPanelAudio() {
    if (_popUpSound == kNoSound) return;
    engine::Sounds::Stop(_popUpSound);
    _popUpSound = kNoSound;
}

void ThematicPopUp::PlayClickSound() {
    if (auto click = _clickSound.Get()) engine::Sounds::PlaySound(click);
}

void ThematicPopUp::UpdateLocale() {
    static const ThematicPopUpLocalizationTerms kDefaultTerms;
    // Without a terms asset, both texts use the default-constructed terms.
    const auto& terms = _localizationTerms ? _localizationTerms->PopupLocalizationTerms : kDefaultTerms;
    UpdateTextTerm(_headerTitleLocalize, terms.HeaderTitleText, terms.HeaderFontTerm);
    UpdateTextTerm(_bottomTextLocalize, terms.BottomTitleText, terms.BottomFontTerm);
}

void ThematicPopUp::UpdateTextTerm(const engine::Ref<engine::LocalizedText>& text, const engine::LocalizedString& term,
                                   const engine::LocalizedString& fontTerm) {
    auto* t = text.Get();
    if (!t) return;
    t->forceLocalize = false;
    t->localizeOnEnable = false;
    t->SetTerm(term.term);
    t->SetFontTerm(fontTerm.term);
    // Localizing comes last so that it works with both the new text term and the new font term.
    t->Localize(false);
}

void ThematicPopUp::SubscribeToEscapeButton() {
    EscapeButtonClickHandler::Subscribe([this] { HidePopup(); }, this);
}

void ThematicPopUp::UnsubscribeFromEscapeButton() { EscapeButtonClickHandler::Unsubscribe(this); }

void ThematicPopUp::UnsubscribeFromAudioRestart() {
    // The skeleton may already be gone, in which case the token is just cleared.
    if (auto* animation = _animation.Get(); animation && cycleToken_) animation->State().Completed().Remove(cycleToken_);
    cycleToken_ = 0;
}

void ThematicPopUp::HandleEscapeButtonSubscription(bool state) {
    if (state)
        SubscribeToEscapeButton();
    else
        UnsubscribeFromEscapeButton();
}

// The cycle handler captures this, so it is removed along with the popup. The shared instance is
// cleared only if it is this popup.
void ThematicPopUp::OnDestroy() {
    UnsubscribeFromAudioRestart();
    if (S().instance.Get() == this) S().instance.Reset();
    // A handler must not outlive its popup.
    UnsubscribeFromEscapeButton();
}

}  // namespace frame
