/*
 * Builds the update popup from its template and controls how it looks: which buttons are offered,
 * what the texts say and how it fades in and out. A view from FromTemplate starts transparent and
 * inactive. The type and the terms should be set before ShowPopupAsync, because that is where the
 * labels are filled, with the title chosen by the force flag.
 */
#include "services/update/UpdateAppPopupView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"

namespace services {

using engine::Object;
using engine::Ref;

namespace {

// Its text comes from the term, in the term's font when the language names one.
void Localize(const Ref<engine::Label>& label, const std::string& term, const std::string& fontTerm) {
    if (!label) return;
    // An unknown term blanks the label, so the template's placeholder text does not show through.
    label->SetText(engine::Localization::Find(term).value_or(""));
    if (auto font = engine::Localization::Find(fontTerm); font && !font->empty()) label->SetFont(*font);
}

// An empty result is fine here: Localize skips it, so a template may lack a button.
Ref<engine::Label> LabelOf(const Ref<engine::Button>& button) {
    if (!button) return {};
    return button->GetComponentInChildren<engine::Label>(true);
}

}  // namespace

Ref<UpdateAppPopupView> UpdateAppPopupView::FromTemplate(const engine::TemplateRef& popupTemplate) {
    Object host = popupTemplate.Instantiate();
    if (!host) {
        engine::Log::Error("UpdateAppPopupView: no popup template \"" + popupTemplate.path + "\"");
        return {};
    }
    auto view = host.GetComponent<UpdateAppPopupView>();
    if (!view) {
        engine::Log::Error("UpdateAppPopupView: the template \"" + popupTemplate.path + "\" has no popup view");
        // The copy already sits in the scene, so it has to be destroyed before giving up.
        Object::Destroy(host);
        return {};
    }
    // Shown only once asked for, fading in from nothing.
    if (view->_mainCanvas) {
        view->_mainCanvas->SetAlpha(0);
        view->_mainCanvas->object().SetActive(false);
    }
    return view;
}

// Close and later exclude each other: Force offers close, and every other type offers later. The
// title is not touched until SetTexts next runs.
void UpdateAppPopupView::SetType(UpdateType type) {
    _isForce = type == UpdateType::Force;
    if (_closeButton) _closeButton->object().SetActive(_isForce);
    if (_updateLaterButton) _updateLaterButton->object().SetActive(!_isForce);
}

void UpdateAppPopupView::SetLocalizationTerms(const PopupLocalizationTerms& terms) { _popupLocalizationTerms = terms; }

void UpdateAppPopupView::SetTexts() {
    const PopupLocalizationTerms& t = _popupLocalizationTerms;
    Localize(_titleText, _isForce ? t.MainTitleForceText : t.MainTitleSoftText, t.FontTerm);
    Localize(_secondTitleText, t.SecondTitleText, t.FontTerm);
    Localize(LabelOf(_updateNowButton), t.ButtonNowText, t.FontTerm);
    Localize(LabelOf(_updateLaterButton), t.ButtonLaterText, t.FontTerm);
    Localize(LabelOf(_closeButton), t.ButtonCloseText, t.FontTerm);
}

engine::Task<> UpdateAppPopupView::ShowPopupAsync(engine::CancellationToken token) {
    SetTexts();
    if (!_mainCanvas) co_return;
    // Reset on each showing, so the fade starts from nothing even if an earlier one stopped
    // halfway.
    _mainCanvas->SetAlpha(0);
    _mainCanvas->object().SetActive(true);
    co_await engine::AwaitTween(engine::Tweens::Fade(_mainCanvas, 1, _tweenDuration), token);
}

engine::Task<> UpdateAppPopupView::HidePopupAsync(engine::CancellationToken token) {
    if (!_mainCanvas) co_return;
    co_await engine::AwaitTween(engine::Tweens::Fade(_mainCanvas, 0, _tweenDuration), token);
    // Switched off after the fade, or it would vanish at once. The canvas is tested again because
    // it may have been destroyed during the wait.
    if (_mainCanvas) _mainCanvas->object().SetActive(false);
}

ENGINE_REGISTER(UpdateAppPopupView, "Services.UpdateAppPopupView") {
    t.Field("_mainCanvas", &UpdateAppPopupView::_mainCanvas);
    t.Field("_titleText", &UpdateAppPopupView::_titleText);
    t.Field("_secondTitleText", &UpdateAppPopupView::_secondTitleText);
    t.Field("_updateNowButton", &UpdateAppPopupView::_updateNowButton);
    t.Field("_updateLaterButton", &UpdateAppPopupView::_updateLaterButton);
    t.Field("_closeButton", &UpdateAppPopupView::_closeButton);
    t.Field("_tweenDuration", &UpdateAppPopupView::_tweenDuration);
}

}  // namespace services
