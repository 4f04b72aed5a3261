/*
 * Wraps the engine's global state for one test: construction resets it, installs scene data and
 * seeds the generator, and destruction resets it again. Because that state is shared, two
 * harnesses alive at once would disturb each other. Touches only go to Input; time advances
 * through Step, StepSeconds or Tap.
 */
#include "engine/harness/Harness.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneData.h"

namespace engine {

Harness::Harness(HarnessOptions options) {
    Engine::Reset();
    SceneData::Install();
    SceneData::SetStrict(options.strict);
    Random::Seed(options.seed);
}

Harness::~Harness() { Engine::Reset(); }

// As the game starts: the start-up hooks (once), then the scene.
bool Harness::LoadScene(const std::string& name) {
    Engine::RunStartupHooks();
    return SceneManager::LoadSceneNow(name);
}

bool Harness::LoadSceneFromString(const std::string& json, const std::string& name) {
    // The JSON must be registered first, because LoadScene finds a scene by name alone.
    SceneData::AddScene(name, json);
    return LoadScene(name);
}

void Harness::Step(int frames) { Engine::RunFrames(frames); }
void Harness::StepSeconds(float seconds) { Engine::RunSeconds(seconds); }

void Harness::TouchDown(int finger, Vector2 pixels) { Input::TouchDown(finger, pixels); }
void Harness::TouchMove(int finger, Vector2 pixels) { Input::TouchMove(finger, pixels); }
void Harness::TouchUp(int finger, Vector2 pixels) { Input::TouchUp(finger, pixels); }

void Harness::Tap(Vector2 pixels, int finger) {
    TouchDown(finger, pixels);
    // Without this frame, down and up would reach the game together.
    Step();
    TouchUp(finger, pixels);
    Step();
}

void Harness::PressBack() { Input::KeyPress(Key::Escape); }

}  // namespace engine
