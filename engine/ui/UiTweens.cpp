#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

// Getters and setters hold handles: a tween outliving its component reads and writes nothing.
Tween UiTweens::AnchorPos(const Ref<RectTransform>& rect, Vector2 to, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To([r] { return r ? r->AnchoredPosition() : Vector2{}; },
                      [r](Vector2 v) { if (r) r->SetAnchoredPosition(v); }, to, duration)
        .SetTarget(r ? r->object() : Object());
}

Tween UiTweens::AnchorPosX(const Ref<RectTransform>& rect, float x, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To([r] { return r ? r->AnchoredPosition().x : 0.0f; },
                      [r](float v) {
                          if (r) r->SetAnchoredPosition({v, r->AnchoredPosition().y});
                      },
                      x, duration)
        .SetTarget(r ? r->object() : Object());
}

Tween UiTweens::AnchorPosY(const Ref<RectTransform>& rect, float y, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To([r] { return r ? r->AnchoredPosition().y : 0.0f; },
                      [r](float v) {
                          if (r) r->SetAnchoredPosition({r->AnchoredPosition().x, v});
                      },
                      y, duration)
        .SetTarget(r ? r->object() : Object());
}

Tween UiTweens::SizeDelta(const Ref<RectTransform>& rect, Vector2 to, float duration) {
    Ref<RectTransform> r = rect;
    return Tweens::To([r] { return r ? r->SizeDelta() : Vector2{}; },
                      [r](Vector2 v) { if (r) r->SetSizeDelta(v); }, to, duration)
        .SetTarget(r ? r->object() : Object());
}

Tween UiTweens::FillAmount(const Ref<UiImage>& image, float to, float duration) {
    Ref<UiImage> i = image;
    return Tweens::To([i] { return i ? i->FillAmount() : 0.0f; }, [i](float v) { if (i) i->SetFillAmount(v); }, to,
                      duration)
        .SetTarget(i);
}

Tween UiTweens::NormalizedPosition(const Ref<ScrollView>& scroll, Vector2 to, float duration) {
    Ref<ScrollView> s = scroll;
    return Tweens::To([s] { return s ? s->NormalizedPosition() : Vector2{}; },
                      [s](Vector2 v) { if (s) s->SetNormalizedPosition(v); }, to, duration)
        .SetTarget(s);
}

Tween UiTweens::HorizontalNormalizedPosition(const Ref<ScrollView>& scroll, float to, float duration) {
    Ref<ScrollView> s = scroll;
    return Tweens::To([s] { return s ? s->HorizontalNormalizedPosition() : 0.0f; },
                      [s](float v) { if (s) s->SetHorizontalNormalizedPosition(v); }, to, duration)
        .SetTarget(s);
}

}  // namespace engine
