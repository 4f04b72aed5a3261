#include "toolkit/device/FpsStats.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace toolkit {

ENGINE_REGISTER(FpsStats, "EngineUtils.FpsStats") {
    t.Field("fpsText", &FpsStats::fpsText);
    t.Field("deltaTime", &FpsStats::deltaTime);
}

void FpsStats::Start() {
    engine::Time::SetTargetFrameRate(60);
    object().KeepAcrossLoads();
    object().SetName("FPSCanvasDD");
}

void FpsStats::Update() {
    // Real frame time: a paused game (time scale 0) would otherwise read as endless frames.
    deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    if (!fpsText || deltaTime <= 0) return;
    fpsText->SetText("FPS: " + std::to_string(static_cast<long long>(std::ceil(1.0f / deltaTime))));
}

}  // namespace toolkit
