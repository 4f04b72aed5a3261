#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/BoxLayoutGroup.h"

namespace toolkit {

// A row or a column of children whose stacking axis adjusters switch at run time. A column
// when made.
class AdaptiveLayoutGroup : public engine::BoxLayoutGroup {
    ENGINE_REFLECT(AdaptiveLayoutGroup);

public:
    AdaptiveLayoutGroup() : engine::BoxLayoutGroup(true) {}

    // A different value marks the layout for rebuilding; the same value does nothing.
    bool IsVertical() const { return engine::BoxLayoutGroup::IsVertical(); }
    void SetIsVertical(bool vertical) { SetVertical(vertical); }
};

}  // namespace toolkit
