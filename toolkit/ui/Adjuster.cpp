/*
 * Watches the size of its own rectangle and calls UpdateLayout at the end of the frame after a
 * change is reported. OnCreate subscribes and OnDestroy unsubscribes, while the static queries let
 * derived layouts choose by device class and screen shape.
 */
#include "toolkit/ui/Adjuster.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/screen/ScreenUtils.h"

namespace toolkit {

ENGINE_REGISTER(Adjuster, "WendaKolpUtils.WKToolkitUIElements.UIKit.Adjuster") {
    t.Field("_uiKitConfig", &Adjuster::_uiKitConfig);
}

namespace {
// Every device class other than Phone counts as a tablet in the queries below.
bool IsPhone() { return ScreenUtils::ScreenUtils::GetDeviceType() == ScreenUtils::ScreenType::Phone; }
}  // namespace

bool Adjuster::IsTablet() { return !IsPhone(); }
bool Adjuster::IsHorizontal() { return engine::Screen::Width() >= engine::Screen::Height(); }
bool Adjuster::IsVertical() { return !IsHorizontal(); }
bool Adjuster::IsVerticalPhone() { return IsPhone() && IsVertical(); }
bool Adjuster::IsHorizontalPhone() { return IsPhone() && IsHorizontal(); }
bool Adjuster::IsVerticalTablet() { return !IsPhone() && IsVertical(); }
bool Adjuster::IsHorizontalTablet() { return !IsPhone() && IsHorizontal(); }

void Adjuster::OnCreate() {
    rect_ = engine::RectTransform::Of(object());
    if (!rect_) {
        engine::Log::Warning("Adjuster on " + object().Name() + " has no rectangle to follow");
        return;
    }
    // The callback holds a handle instead of a bare this, so a report that arrives after the
    // component is gone does nothing.
    auto self = engine::RefTo(this);
    sizeChanged_ = rect_->SizeChanged().Add([self] {
        if (self) self->OnRectTransformDimensionsChange();
    });
}

void Adjuster::OnEnable() { _isActivationProcessComplete = true; }
void Adjuster::OnDisable() { _isActivationProcessComplete = false; }

void Adjuster::OnDestroy() {
    // A token of 0 means that no subscription was made, as when OnCreate found no rectangle.
    if (sizeChanged_ != 0 && rect_) rect_->SizeChanged().Remove(sizeChanged_);
    sizeChanged_ = 0;
}

void Adjuster::OnRectTransformDimensionsChange() {
    // Reports on an inactive object are dropped and not replayed by OnEnable.
    if (!object().ActiveInHierarchy()) return;
    engine::Routines::Start(this, LayoutAtEndOfFrame());
}

engine::Routine Adjuster::LayoutAtEndOfFrame() {
    co_await engine::EndOfFrame();
    UpdateLayout();
}

}  // namespace toolkit
