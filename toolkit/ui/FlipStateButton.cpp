/*
 * Flips the object by negating its local y scale, so each call undoes the one before and the
 * scale's size is kept.
 */
#include "toolkit/ui/FlipStateButton.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(FlipStateButton, "WendaKolpUtils.WKToolkitUIElements.UIKit.FlipStateButton") {
    t.Base<StateButton>();
}

void FlipStateButton::ChangeView() {
    auto scale = transform().LocalScale();
    scale.y = -scale.y;
    transform().SetLocalScale(scale);
}

}  // namespace toolkit
