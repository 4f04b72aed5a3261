#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace services {

// The parts of the gate's popup the gate drives.
struct ParentalGateView {
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> popupTransform;
    engine::Ref<engine::Label> titleLabel;
    engine::Ref<engine::Label> taskLabel;    // the sum, up to "="
    engine::Ref<engine::Label> answerLabel;  // the typed digits
    engine::Ref<engine::Label> cursorLabel;  // blinks where the next digit goes
    engine::Ref<engine::CanvasScaler> canvasScaler;
    std::vector<engine::Ref<engine::Button>> numberButtons;  // named "0" to "9"
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> layerCloseButton;
    engine::Ref<engine::Button> clearAnswerButton;

    // A plain popup on its own overlay canvas on host: a shade that closes it, a panel with the
    // task line, ten digit keys, a clear key and a close key. Hidden (transparent, letting touches through).
    static ParentalGateView Build(engine::Object host);
    // The cursor's place in the task line, before or after the first answer digit.
    static float CursorX(bool oneDigitTyped);
};

}  // namespace services
