/*
 * Shows and hides items by scale or slide, and shuffles their positions. The show calls set the
 * starting look, activate the item and tween it to rest; the hide calls tween it away and
 * deactivate it in the completion handler. A shuffle is a chain of passes, each starting the next
 * when its interval ends.
 */
#include "toolkit/ui/WKTweener.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "toolkit/extensions/Collections.h"

namespace toolkit {

using engine::Ease;
using engine::Transform;
using engine::Tweens;

void WKTweener::ShowWithScale(Transform item) {
    if (!item) return;
    Tweens::Complete(item);
    // Zeroed before activation, because a finished hide leaves the scale at 1 and the item would
    // appear at full size.
    item.SetLocalScale({0, 0, 0});
    item.object().SetActive(true);
    Tweens::Scale(item, 1, kSeconds).SetEase(Ease::OutSine);
}

void WKTweener::HideWithScale(Transform item) {
    if (!item) return;
    Tweens::Complete(item);
    Tweens::Scale(item, 0, kSeconds).SetEase(Ease::InSine).OnComplete([item]() mutable {
        if (!item) return;
        // Full scale is restored so that code activating the item directly does not get an
        // invisible one.
        item.SetLocalScale({1, 1, 1});
        item.object().SetActive(false);
    });
}

void WKTweener::ShowWithSlide(Transform item) {
    auto rect = engine::RectTransform::Of(item);
    if (!rect) {
        engine::Log::Warning("ShowWithSlide needs an interface element");
        return;
    }
    Tweens::Complete(item);
    rect->SetAnchoredPosition({0, 0});
    float width = rect->Width();
    // An item 300 wide starts at x -300 and slides to 0; its anchored y becomes 0 too.
    rect->SetAnchoredPosition({-width, 0});
    item.object().SetActive(true);
    engine::UiTweens::AnchorPosX(rect, 0, kSeconds).SetEase(Ease::OutSine);
}

void WKTweener::HideWithSlide(Transform item) {
    auto rect = engine::RectTransform::Of(item);
    if (!rect) {
        engine::Log::Warning("HideWithSlide needs an interface element");
        return;
    }
    Tweens::Complete(item);
    float width = rect->Width();
    item.object().SetActive(true);
    engine::UiTweens::AnchorPosX(rect, -width, kSeconds).SetEase(Ease::InSine).OnComplete([item]() mutable {
        if (item) item.object().SetActive(false);
    });
}

namespace {

// With count 3 and duration 0.5, passes start at about 0, 0.5 and 1 s, and the call with pass 3
// ends the chain. A count of 0 or less does nothing.
void ShufflePass(std::shared_ptr<std::vector<Transform>> items, int pass, int count, float duration, Ease ease) {
    if (pass >= count) return;
    auto& list = *items;
    Collections::Shuffle(list);
    // Written as i + 1 because size() - 1 would wrap around on an empty list.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        Transform first = list[i];
        Transform second = list[i + 1];
        if (!first || !second) continue;
        // Both positions are read before either tween starts, so each item heads for the other's
        // old place.
        auto a = first.LocalPosition();
        auto b = second.LocalPosition();
        Tweens::MoveLocal(first, b, duration).SetEase(ease);
        Tweens::MoveLocal(second, a, duration).SetEase(ease);
    }
    Tweens::CreateSequence().AppendInterval(duration).OnComplete(
        [items = std::move(items), pass, count, duration, ease]() mutable {
            ShufflePass(std::move(items), pass + 1, count, duration, ease);
        });
}

}  // namespace

void WKTweener::ShuffleAnimation(std::shared_ptr<std::vector<Transform>> items, int count, float duration, Ease ease) {
    if (!items) return;
    ShufflePass(std::move(items), 0, count, duration, ease);
}

}  // namespace toolkit
