#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace frame {

// The popups' shared animation: the panel slides to an anchored y while the blackout fades,
// both over one duration; onComplete runs when the pair ends.
engine::Sequence PopupSlide(engine::Ref<engine::RectTransform> panel, float y, engine::Ease ease,
                            engine::Ref<engine::UiImage> blackout, float alpha, float duration,
                            std::function<void()> onComplete);

}  // namespace frame
