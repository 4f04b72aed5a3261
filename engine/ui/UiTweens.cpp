/*
 * Builds each tween by giving Tweens::To an owner, a getter, a setter, an end value and a
 * duration. The lambdas keep their own copy of the handle and test it on each call: once the
 * component is gone, the getter returns zero and the setter does nothing. No state is kept here
 * between calls.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// Getters and setters hold handles, and the tween dies with its owner.
Tween UiTweens::AnchorPos(const Ref<RectTransform>& rect, Vector2 to, float duration) {
    Ref<RectTransform> r = rect;
    // The handle is tested before its object is read, so an empty one leads to an empty owner
    // instead of a null access.
    return Tweens::To(r ? r->object() : Object(), [r] { return r ? r->AnchoredPosition() : Vector2{}; },
                      [r](Vector2 v) { if (r) r->SetAnchoredPosition(v); }, to, duration);
}

Tween UiTweens::AnchorPosX(const Ref<RectTransform>& rect, float x, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To(r ? r->object() : Object(), [r] { return r ? r->AnchoredPosition().x : 0.0f; },
                      [r](float v) {
                          // The y is read afresh at each step, so AnchorPosX and AnchorPosY can
                          // run together on one element without undoing each other.
                          if (r) r->SetAnchoredPosition({v, r->AnchoredPosition().y});
                      },
                      x, duration);
}

Tween UiTweens::AnchorPosY(const Ref<RectTransform>& rect, float y, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To(r ? r->object() : Object(), [r] { return r ? r->AnchoredPosition().y : 0.0f; },
                      [r](float v) {
                          if (r) r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                      },
                      y, duration);
}

// On stretched anchors the value is added to the parent's share: under a parent 800 wide with
// anchors 0 and 1, a target of -40 ends at 760.
Tween UiTweens::SizeDelta(const Ref<RectTransform>& rect, Vector2 to, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To(r ? r->object() : Object(), [r] { return r ? r->SizeDelta() : Vector2{}; },
                      [r](Vector2 v) { if (r) r->SetSizeDelta(v); }, to, duration);
}

Tween UiTweens::FillAmount(const Ref<UiImage>& image, float to, float duration) {
    Ref<UiImage> i = image;
    return Tweens::To(i, [i] { return i ? i->FillAmount() : 0.0f; }, [i](float v) { if (i) i->SetFillAmount(v); }, to,
                      duration);
}

Tween UiTweens::NormalizedPosition(const Ref<ScrollView>& scroll, Vector2 to, float duration) {
    Ref<ScrollView> s = scroll;
    return Tweens::To(s, [s] { return s ? s->NormalizedPosition() : Vector2{}; },
                      [s](Vector2 v) { if (s) s->SetNormalizedPosition(v); }, to, duration);
}

Tween UiTweens::HorizontalNormalizedPosition(const Ref<ScrollView>& scroll, float to, float duration) {
    Ref<ScrollView> s = scroll;
    return Tweens::To(s, [s] { return s ? s->HorizontalNormalizedPosition() : 0.0f; },
                      [s](float v) { if (s) s->SetHorizontalNormalizedPosition(v); }, to, duration);
}

}  // namespace engine
