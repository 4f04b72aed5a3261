#include "services/update/UpdateAppPopupView.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/locale/Localization.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "services/ui/CodeBuiltUi.h"

namespace services {

using engine::Object;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Above the game, under the parental gate that its update button opens.
constexpr int kSortingOrder = 8500;

Ref<engine::Label> Text(engine::Transform parent, int size) {
    auto rect = Element("Text", parent, {0, 0}, {0, 0});
    rect->SetAnchors({0, 0}, {1, 1});
    auto label = PlainLabel(rect->object(), size);
    label->SetWrap(true);
    return label;
}

Ref<engine::Button> Key(const std::string& name, engine::Transform parent, Vector2 position) {
    auto rect = Element(name, parent, position, {360, 120});
    rect->object().AddComponent<engine::UiImage>()->SetColor({0.55f, 0.8f, 0.45f, 1});
    Text(rect->transform(), 52);
    return rect->object().AddComponent<engine::Button>();
}

// Its text comes from the term, in the term's font when the language names one.
void Localize(const Ref<engine::Label>& label, const std::string& term, const std::string& fontTerm) {
    if (!label) return;
    label->SetText(engine::Localization::Find(term).value_or(""));
    if (auto font = engine::Localization::Find(fontTerm); font && !font->empty()) label->SetFont(*font);
}

Ref<engine::Label> LabelOf(const Ref<engine::Button>& button) {
    if (!button) return {};
    return button->GetComponentInChildren<engine::Label>(true);
}

}  // namespace

Ref<UpdateAppPopupView> UpdateAppPopupView::Create() {
    Object host = Object::Create("UpdateAppPopup");
    auto canvas = host.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto scaler = host.AddComponent<engine::CanvasScaler>();
    scaler->SetScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetMatchWidthOrHeight(1);
    host.AddComponent<engine::GraphicRaycaster>();
    auto view = host.AddComponent<UpdateAppPopupView>();

    auto main = Element("Main", host.transform(), {0, 0}, {0, 0});
    main->SetAnchors({0, 0}, {1, 1});
    main->object().AddComponent<engine::UiImage>()->SetColor({0, 0, 0, 0.6f});
    view->_mainCanvas = main->object().AddComponent<engine::CanvasGroup>();
    view->_mainCanvas->SetAlpha(0);
    main->object().SetActive(false);

    auto panel = Element("Popup", main->transform(), {0, 0}, {1100, 640});
    panel->object().AddComponent<engine::UiImage>()->SetColor(engine::Color::White());
    engine::Transform popup = panel->transform();
    view->_titleText = Text(Element("Title", popup, {0, 190}, {1000, 140})->transform(), 72);
    view->_secondTitleText = Text(Element("SecondTitle", popup, {0, 40}, {1000, 140})->transform(), 48);
    view->_updateNowButton = Key("UpdateNow", popup, {-220, -190});
    view->_updateLaterButton = Key("UpdateLater", popup, {220, -190});
    view->_closeButton = Key("Close", popup, {220, -190});
    return view;
}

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
    _mainCanvas->SetAlpha(0);
    _mainCanvas->object().SetActive(true);
    co_await engine::AwaitTween(engine::Tweens::Fade(_mainCanvas, 1, _tweenDuration), token);
}

engine::Task<> UpdateAppPopupView::HidePopupAsync(engine::CancellationToken token) {
    if (!_mainCanvas) co_return;
    co_await engine::AwaitTween(engine::Tweens::Fade(_mainCanvas, 0, _tweenDuration), token);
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
