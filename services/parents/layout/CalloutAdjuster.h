#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace engine { class VerticalLayoutGroup; }

namespace services {

// Text above the picture on an upright phone, beside it elsewhere.
class CalloutAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(CalloutAdjuster);

public:
    engine::Ref<engine::VerticalLayoutGroup> _leftContainer;
    engine::Ref<engine::VerticalLayoutGroup> _leftHeading;
    engine::Ref<engine::VerticalLayoutGroup> _leftParagraph;
    engine::Ref<engine::VerticalLayoutGroup> _rightContainer;

    void UpdateLayout() override;
};

}  // namespace services
