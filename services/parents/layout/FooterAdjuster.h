#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace engine { class HorizontalLayoutGroup; }

namespace services {

// The footer's two parts stacked and centred on an upright phone, in a row elsewhere.
class FooterAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(FooterAdjuster);

public:
    engine::Ref<engine::HorizontalLayoutGroup> _leftContainer;
    engine::Ref<engine::HorizontalLayoutGroup> _rightContainer;

    void UpdateLayout() override;
};

}  // namespace services
