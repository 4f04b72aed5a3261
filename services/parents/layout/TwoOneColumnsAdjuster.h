#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace services {

// The products page's block list: two columns, or one below a width, the blocks interleaved
// so that switching back and forth restores the order.
class TwoOneColumnsAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(TwoOneColumnsAdjuster);

public:
    static constexpr float kColumnBlockHeight = 448;

    float _switchThreshold = 0;
    engine::Transform _leftContainer;
    engine::Transform _rightContainer;

    void UpdateLayout() override;

private:
    void ToOneColumn();
    void ToTwoColumns();
    void ForEachGallery(const auto& action) const;
};

}  // namespace services
