#include "toolkit/animated/FPSMeter.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"

namespace toolkit {

ENGINE_REGISTER(FPSMeter, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.FPSMeter") {
    t.Method("Restart", &FPSMeter::Restart);
}

void FPSMeter::OnCreate() {
    _fps = GetComponent<engine::Label>();
    if (!_fps) engine::Log::Warning("FPSMeter on " + object().Name() + " has no label");
}

void FPSMeter::Update() {
    // Unscaled: a paused game still draws frames.
    _deltaTime += (engine::Time::UnscaledDeltaTime() - _deltaTime) * 0.1f;
    if (!_fps || _deltaTime <= 0) return;
    // In single precision the smoothing settles a few ulps short of a steady frame time, which
    // would read a steady 60 as 61.
    _fps->SetText("fps: " + std::to_string(static_cast<int>(std::ceil(1.0f / _deltaTime - 1e-3f))));
}

void FPSMeter::Restart() {
    float now = engine::Time::SinceStart();
    if (now - _lastTapTime >= kDoubleTapSeconds) {
        _lastTapTime = now;
        return;
    }
    auto scene = engine::SceneManager::ActiveScene();
    std::string name = engine::SceneManager::SceneNameAt(scene.BuildIndex());
    if (name.empty()) name = scene.Name();
    engine::SceneManager::LoadScene(name);
}

}  // namespace toolkit
