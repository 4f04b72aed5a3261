#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The standard easing functions. Every one maps 0 to 0 and 1 to 1; Back and Elastic overshoot
// in between.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for linear progress t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// "OutQuad" and so on; scene data names eases this way.
const char* ToString(Ease ease);
std::optional<Ease> FindEase(std::string_view name);

}  // namespace engine
