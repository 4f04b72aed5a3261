#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class UiImage;
class RectTransform;
class ScrollView;

// Tweens of interface properties through Tweens::To. Rectangle tweens target the element's
// object (as transform tweens do), the others their component; every tween dies with its
// target. Colour and alpha of images, labels and canvas groups go through Tweens::Color and
// Tweens::Fade, which take them as IColorTarget and IAlphaTarget.
class UiTweens {
public:
    static Tween AnchorPos(const Ref<RectTransform>& rect, Vector2 to, float duration);
    static Tween AnchorPosX(const Ref<RectTransform>& rect, float x, float duration);
    static Tween AnchorPosY(const Ref<RectTransform>& rect, float y, float duration);
    static Tween SizeDelta(const Ref<RectTransform>& rect, Vector2 to, float duration);
    static Tween FillAmount(const Ref<UiImage>& image, float to, float duration);
    static Tween NormalizedPosition(const Ref<ScrollView>& scroll, Vector2 to, float duration);
    static Tween HorizontalNormalizedPosition(const Ref<ScrollView>& scroll, float to, float duration);
};

}  // namespace engine
