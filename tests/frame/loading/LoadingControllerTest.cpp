#include <gtest/gtest.h>

#include "../scenes/SceneFixture.h"
#include "engine/core/Object.h"
#include "frame/loading/LoadingController.h"

using namespace engine;
using namespace frame;

namespace {

using LoadingControllerTest = SceneTest;

constexpr const char* kLoadingScene = R"({"objects": [
  {"id": 1, "name": "Start", "position": [0, 5, 0]},
  {"id": 2, "name": "End", "position": [0, -5, 0]},
  {"id": 3, "name": "Toy", "position": [1, -4.9, 2]},
  {"id": 4, "name": "Spinner"},
  {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}], "children": [
    {"id": 5, "name": "Fader", "components": [{"type": "Engine.UI.Image"}]}]},
  {"id": 6, "name": "Screen", "components": [
    {"type": "WendaKolp.Structure.ToysAnimation", "fields": {"_moveTime": 1, "_start": 1, "_end": 2, "_toys": [3]}},
    {"type": "WendaKolp.Structure.LoaderAnimation", "fields": {"_loader": 4}},
    {"type": "WendaKolp.Structure.LoadingController", "fields": {"_fader": 5, "_toysAnimation": 6}}]}
]})";

// The cover starts opaque, waits, fades over half a second and is switched off; a toy that
// overshoots the end mark reappears above the start mark by the overshoot; both log lines.
TEST_F(LoadingControllerTest, CoverFadesAwayAndToysWrapAroundWhileTheSceneLives) {
    SceneData::AddScene("Loading", kLoadingScene);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Loading"));
    Engine::Frame();
    EXPECT_TRUE(log.ContainsPart("LOADING START"));
    auto fader = Object::Find("Fader").GetComponent<UiImage>();
    ASSERT_TRUE(fader);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 1.0f);
    Transform toy = Object::Find("Toy").transform();
    // 10 units a second: within a tenth of a second the toy passes -5 and is put back near 5.
    Engine::RunFrames(6);
    EXPECT_GT(toy.Position().y, 4.0f);
    EXPECT_FLOAT_EQ(toy.Position().x, 1.0f);
    EXPECT_FLOAT_EQ(toy.Position().z, 2.0f);
    Engine::RunFrames(60);
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.0f);
    EXPECT_FALSE(fader->Enabled());
    EXPECT_NE(Object::Find("Spinner").transform().EulerAngles().z, 0.0f) << "the spinner turns";

    ASSERT_TRUE(SceneManager::LoadSceneNow("Target"));
    Engine::Frame();
    EXPECT_TRUE(log.ContainsPart("LOADING END"));
}

}  // namespace
