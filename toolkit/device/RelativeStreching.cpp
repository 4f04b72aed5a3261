#include "toolkit/device/RelativeStreching.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace toolkit {

ENGINE_REGISTER(RelativeStreching, "EngineUtils.RelativeStreching") {
    t.Field("width", &RelativeStreching::width);
    t.Field("height", &RelativeStreching::height);
    t.Field("initWidth", &RelativeStreching::initWidth);
    t.Field("initHeight", &RelativeStreching::initHeight);
}

void RelativeStreching::Start() {
    auto rect = engine::RectTransform::Of(object());
    if (!rect) return;
    initWidth = rect->SizeDelta().x;
    initHeight = rect->SizeDelta().y;
}

void RelativeStreching::Update() {
    auto rect = engine::RectTransform::Of(object());
    if (!rect) return;
    // A side that started at 0 has no proportion to keep; dividing by it would give the layout NaN.
    if (width != 0) {
        if (initWidth != 0) rect->SetSizeDelta({width, width * initHeight / initWidth});
    } else if (height != 0) {
        if (initHeight != 0) rect->SetSizeDelta({initWidth * height / initHeight, height});
    }
}

}  // namespace toolkit
