#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace engine { class VerticalLayoutGroup; }

namespace services {

// Two columns, stacked top over bottom on an upright phone, side by side left to right
// elsewhere. The same two columns are named once for each arrangement.
class ColumnAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(ColumnAdjuster);

public:
    engine::Ref<engine::VerticalLayoutGroup> _topContainer;
    engine::Ref<engine::VerticalLayoutGroup> _bottomContainer;
    engine::Ref<engine::VerticalLayoutGroup> _leftContainer;
    engine::Ref<engine::VerticalLayoutGroup> _rightContainer;

    void UpdateLayout() override;
};

}  // namespace services
