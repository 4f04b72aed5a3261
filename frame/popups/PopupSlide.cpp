/*
 * Builds one sequence from a slide and a fade that start together and last equally long. The
 * caller keeps the returned sequence to stop it or set its target.
 */
#include "frame/popups/PopupSlide.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace frame {

engine::Sequence PopupSlide(engine::Ref<engine::RectTransform> panel, float y, engine::Ease ease,
                            engine::Ref<engine::UiImage> blackout, float alpha, float duration,
                            std::function<void()> onComplete) {
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // The ease shapes the slide alone; the fade is added without one. Its lambdas copy the
    // blackout Ref because they run after this function returns.
    sequence.Append(engine::UiTweens::AnchorPosY(panel, y, duration).SetEase(ease));
    // The blackout may be missing from a panel; the fade then reads and writes nothing.
    sequence.Join(engine::Tweens::To([blackout] { return blackout ? blackout->GetAlpha() : 0.0f; },
                                     [blackout](float a) {
                                         if (auto* image = blackout.Get()) image->SetAlpha(a);
                                     },
                                     alpha, duration));
    sequence.OnComplete(std::move(onComplete));
    return sequence;
}

}  // namespace frame
