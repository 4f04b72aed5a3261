/*
 * Shows and hides a popup by scaling its window, with the object active for as long as the
 * animation needs it. _activeAnimation acts as the lock: Show and Hide return while it is active,
 * and their closing callbacks clear it. ForceHide bypasses the lock.
 */
#include "frame/mainmenu/ComingSoonPopup.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace frame {

ENGINE_REGISTER(ComingSoonPopup, "WendaKolp.Structure.MainMenu.ComingSoonPopup") {
    t.Field("_window", &ComingSoonPopup::_window);
    t.Field("_hideAudioPlayer", &ComingSoonPopup::_hideAudioPlayer);
    t.Method("Show", &ComingSoonPopup::Show);
    t.Method("Hide", &ComingSoonPopup::Hide);
    t.Method("ForceHide", &ComingSoonPopup::ForceHide);
}

void ComingSoonPopup::SetActive(bool isActive) {
    object().SetActive(isActive);
    // Raised after the switch, so listeners find the object in its new state. It is raised even if
    // the state was the same before.
    OnIsActiveChanged.Invoke(isActive);
}

void ComingSoonPopup::Show() {
    if (IsAnimating()) return;
    SetActive(true);
    // Without a window there is nothing to scale, and the popup is simply on.
    if (!_window) return;
    // The window starts from zero so that it grows into view.
    _window.SetLocalScale({0, 0, 0});
    engine::Ref<ComingSoonPopup> self = engine::RefTo(this);
    _activeAnimation = engine::Tweens::CreateSequence()
                           .Append(engine::Tweens::Scale(_window, 1.0f, s_scaleDuration).SetEase(engine::Ease::OutBack))
                           .AppendCallback([self] {
                               if (auto* popup = self.Get()) popup->_activeAnimation = {};
                           })
                           .SetTarget(self);
}

void ComingSoonPopup::Hide() {
    if (IsAnimating()) return;
    if (auto* player = _hideAudioPlayer.Get()) player->Play(false);
    if (!_window) {
        SetActive(false);
        return;
    }
    engine::Ref<ComingSoonPopup> self = engine::RefTo(this);
    _activeAnimation = engine::Tweens::CreateSequence()
                           .Append(engine::Tweens::Scale(_window, 0.0f, s_scaleDuration).SetEase(engine::Ease::InBack))
                           .AppendCallback([self] {
                               auto* popup = self.Get();
                               if (!popup) return;
                               // Cleared before SetActive raises its event, so a listener that
                               // calls Show again is not turned away as still animating.
                               popup->_activeAnimation = {};
                               popup->SetActive(false);
                           })
                           .SetTarget(self);
}

void ComingSoonPopup::ForceHide() {
    // Killed before the handle is cleared, since afterwards nothing here could reach the running
    // sequence.
    if (_activeAnimation.IsActive()) _activeAnimation.Kill(false);
    _activeAnimation = {};
    SetActive(false);
}

}  // namespace frame
