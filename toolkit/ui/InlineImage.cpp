/*
 * Keeps the image's height in proportion to its sprite by resizing the rectangle from its current
 * width on every update.
 */
#include "toolkit/ui/InlineImage.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace toolkit {

ENGINE_REGISTER(InlineImage, "WendaKolpUtils.WKToolkitUIElements.UIKit.InlineImage") {
    t.Base<engine::UiImage>();
}

void InlineImage::Update() {
    auto rect = GetRectTransform();
    const auto& sprite = GetSprite();
    if (!rect) return;
    // A width of 0 would divide by zero below. The warning is logged once per component, not every
    // frame.
    if (!sprite || sprite->GetRect().width <= 0) {
        if (!warnedNoSprite_) engine::Log::Warning("InlineImage on " + object().Name() + " has no sprite");
        warnedNoSprite_ = true;
        return;
    }
    float width = rect->Width();
    // A 100 by 50 sprite in a rectangle 200 wide gives a height of 100.
    float height = width * sprite->GetRect().height / sprite->GetRect().width;
    rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
}

}  // namespace toolkit
