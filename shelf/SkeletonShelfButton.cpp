/*
 * Runs a looping animation on the button and passes open and close requests on to the tray, which
 * it looks up at each call. Scenes reach both requests by name through the registration. A missing
 * graphic, skeleton or tray skips only its own step.
 */
#include "shelf/SkeletonShelfButton.h"

#include "engine/anim/UiSkeleton.h"
#include "engine/scene/Reflection.h"
#include "shelf/BottomShelf.h"

namespace shelf {

ENGINE_REGISTER(SkeletonShelfButton, "Gameplay.UI.BottomShelf.SkeletonShelfButton") {
    t.Field("_skeletonGraphic", &SkeletonShelfButton::_skeletonGraphic);
    t.Method("OpenShelf", &SkeletonShelfButton::OpenShelf);
    t.Method("CloseShelf", &SkeletonShelfButton::CloseShelf);
}

void SkeletonShelfButton::SetLoop(int track, const char* animation) {
    if (!_skeletonGraphic) return;
    if (auto skeleton = _skeletonGraphic->Skeleton()) skeleton->SetAnimation(track, animation, true);
}

void SkeletonShelfButton::Start() { SetLoop(1, "idle"); }

void SkeletonShelfButton::OpenShelf() {
    SetLoop(0, "action");
    // Forget starts the tray's task without waiting, so this returns before the tray is open.
    if (auto shelf = BottomShelf::Instance()) engine::Forget(shelf->ShowShelf());
}

void SkeletonShelfButton::CloseShelf() {
    SetLoop(1, "idle");
    if (auto shelf = BottomShelf::Instance()) engine::Forget(shelf->HideShelf());
}

}  // namespace shelf
