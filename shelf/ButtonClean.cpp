/*
 * Slides the clean button in and out with the tray and turns a press into either a tap or a full
 * hold. The tray's opened event starts one endless poll, which decides ten times a second whether
 * presses count. A press sets _isHold, Update then advances _time, and the hold ends in whichever
 * comes first: the finger lifting or the wait running out. Both endings clear _isHold, so one
 * press never triggers both resets.
 */
#include "shelf/ButtonClean.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/ui/UiTweens.h"
#include "shelf/BottomShelf.h"

namespace shelf {

ENGINE_REGISTER(ButtonClean, "Gameplay.UI.BottomShelf.ButtonClean") {
    t.Field("_shelf", &ButtonClean::_shelf);
    t.Field("_content", &ButtonClean::_content);
    t.Field("_buttonImage", &ButtonClean::_buttonImage);
    t.Field("_loadingBG", &ButtonClean::_loadingBG);
    t.Field("_loading", &ButtonClean::_loading);
    t.Field("_buttonInactive", &ButtonClean::_buttonInactive);
    t.Field("_button", &ButtonClean::_button);
    t.Field("_hidePosition", &ButtonClean::_hidePosition);
    t.Field("_showPosition", &ButtonClean::_showPosition);
    t.Field("_duration", &ButtonClean::_duration);
    t.Field("_timeWait", &ButtonClean::_timeWait);
    t.Field("_damp", &ButtonClean::_damp);
}

engine::Ref<BottomShelf> ButtonClean::Shelf() const { return _shelf ? _shelf : BottomShelf::Instance(); }

void ButtonClean::OnCreate() {
    // A negative start keeps the ring hidden for the first moments of a press, so a quick tap
    // shows no ring.
    _time = _damp;
    Subscribe();
}

// The tray may be created after the button; it opens at the earliest in the room's build.
void ButtonClean::Start() { Subscribe(); }

void ButtonClean::Subscribe() {
    // Both OnCreate and Start come through here; without this guard the handlers would be added
    // twice.
    if (_subscribed) return;
    _subscribed = Shelf();
    if (!_subscribed) return;
    _openedToken = _subscribed->Opened().Add([this] { ShowButton(); }, this);
    _closedToken = _subscribed->Closed().Add([this] { HideButton(); }, this);
}

void ButtonClean::OnDestroy() {
    // Uses the shelf that was subscribed to, as Shelf() may give another one, or none, by now.
    if (_subscribed) {
        _subscribed->Opened().Remove(_openedToken);
        _subscribed->Closed().Remove(_closedToken);
    }
    // Poll has no exit of its own; cancelling its token is what ends it.
    _tokenSource.Cancel();
    _tokenSource.Dispose();
}

void ButtonClean::ClearRing() {
    if (_loading) _loading->SetFillAmount(0);
    if (_loadingBG) _loadingBG->object().SetActive(false);
    // This is the speed SmoothDamp carries between frames; left over, it would push the next fill.
    _refFactor = 0;
}

void ButtonClean::ShowButton() {
    ClearRing();
    _time = _damp;
    // One poll for the button's life, however often the tray opens.
    if (!_polling) {
        _polling = true;
        engine::Forget(Poll(_tokenSource.Token()));
    }
    if (_content) engine::UiTweens::AnchorPosX(_content, _showPosition, _duration);
}

void ButtonClean::HideButton() {
    if (_content) engine::UiTweens::AnchorPosX(_content, _hidePosition, _duration);
}

engine::Task<> ButtonClean::Poll(engine::CancellationToken token) {
    while (true) {
        co_await engine::Delay(kPollInterval, token);
        auto shelf = Shelf();
        // While the tray is closed the last state stays as it was.
        if (shelf && shelf->IsOpened()) SetLive(shelf->HasAnyObjectsInScene());
    }
}

void ButtonClean::SetLive(bool live) {
    _interactible = live;
    if (!_buttonImage) return;
    const auto& face = live ? _button : _buttonInactive;
    if (auto sprite = face.Get()) _buttonImage->SetSprite(sprite);
}

void ButtonClean::OnPointerDown(const engine::PointerEvent&) {
    if (!_interactible) return;
    _isHold = true;
    _time = _damp;
}

void ButtonClean::OnPointerUp(const engine::PointerEvent&) {
    // After a completed hold Update has already cleared the flag, so lifting the finger does not
    // bring back one more object.
    if (!_isHold) return;
    auto shelf = Shelf();
    if (shelf) {
        engine::Forget(shelf->ResetItems(true));
        shelf->ResetTimer();
    }
    ClearRing();
    _isHold = false;
    _time = _damp;
}

void ButtonClean::Update() {
    if (!_isHold) return;
    float dt = engine::Time::DeltaTime();
    _time += dt;
    auto shelf = Shelf();
    if (shelf) shelf->ResetTimer();
    if (_time >= 0) {
        if (_loadingBG) _loadingBG->object().SetActive(true);
        // With the defaults _time runs from -0.2 to 1, so a full hold takes about 1.2 s, and at
        // _time 0.5 the goal is half a ring. A wait of zero skips the division.
        float goal = _timeWait > 0 ? std::min(_time / _timeWait, 1.0f) : 0.0f;
        if (_loading) {
            float fill = engine::math::SmoothDamp(_loading->FillAmount(), goal, _refFactor, kFillSmoothTime, 1e30f, dt);
            _loading->SetFillAmount(fill);
        }
    }
    if (_time > _timeWait) {
        if (shelf) {
            engine::Forget(shelf->ResetItems(false));
            shelf->ResetTimer();
        }
        _isHold = false;
        // Presses are ignored until a later poll finds objects that can still come back.
        SetLive(false);
        _time = _damp;
        ClearRing();
    }
}

}  // namespace shelf
