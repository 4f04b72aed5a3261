#include "toolkit/extensions/AnimationDuration.h"

#include "toolkit/screen/EngineScreenUtils.h"

namespace toolkit::AnimationDuration {

float GetDefault(engine::Vector3 pos1, engine::Vector3 pos2) {
    float distance = engine::Vector2::Distance({pos1.x, pos1.y}, {pos2.x, pos2.y});
    float seconds = distance / EngineUtils::ScreenUtils::ConstantValue(0.8f);
    // Written so that NaN (no camera, same point) reads as the shortest length.
    if (!(seconds >= 0.3f)) return 0.3f;
    return seconds > 1.8f ? 1.8f : seconds;
}

float GetDefault(engine::Object item1, engine::Object item2) {
    if (!item1 || !item2) return 0.3f;
    return GetDefault(item1.transform().Position(), item2.transform().Position());
}

}  // namespace toolkit::AnimationDuration
