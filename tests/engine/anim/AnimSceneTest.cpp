/*
 * Builds animation components from authored JSON and checks that the live components carry the
 * authored values without logging a warning. The fixture registers a skeleton and a clip under the
 * keys the JSON refers to, which has to happen before a scene or template is loaded. One skeleton
 * object is then made by three routes, and a single parameterised test holds all of them to the
 * same expectations. A second scene covers particles, a clip animation and an interface skeleton.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AnimTestData.h"
#include "engine/anim/Clip.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/UiSkeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Templates.h"

using namespace engine;

namespace {

// A bare object with no wrapper, so the same text can go into a scene's "objects" array or stand
// as a template's "root".
const char* kHero = R"({"name": "Hero", "position": [0.5, 0], "components": [{"type": "Engine.Skeleton", "fields": {
    "skeletonData": "skeletons/test", "skin": "small", "animation": "tap", "loop": false,
    "sortingOrder": 3, "color": [1, 1, 1, 0.5], "timeScale": 2}}]})";

// Three objects separated by commas without enclosing brackets, so this is valid JSON only once it
// is put inside an "objects" array.
const char* kOthers = R"(
  {"name": "Sparks", "components": [{"type": "Engine.ParticleSystem", "fields": {
      "duration": 2, "loop": false, "playOnAwake": true, "rate": 0, "bursts": [{"time": 0, "count": 4}],
      "startLifetime": 3, "startSpeed": 1, "startSize": 0.05, "gravity": 1, "startColor": "#00FF00FF",
      "sortingOrder": 2}}]},
  {"name": "Door", "components": [{"type": "Engine.ClipAnimation", "fields": {"clips": ["clips/open"], "playOnAwake": true}}]},
  {"name": "Panel", "components": [{"type": "Engine.UiSkeleton", "fields": {
      "skeletonData": "skeletons/test", "animation": "idle"}}]})";

class AnimSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneData::Install();
        SceneData::SetStrict(true);
        // The keys must match the "skeletonData" and "clips" strings in the JSON above.
        Assets::Add<SkeletonData>("skeletons/test", SkeletonData::Parse(anim_test::kSkeletonJson, "test"));
        Assets::Add<Clip>("clips/open", Clip::Parse(R"({"name": "open", "length": 1,
            "targets": [{"path": "", "position": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 2}]}]})",
                                                    "open"));
    }
    void TearDown() override { Engine::Reset(); }
};

enum class Source { Scene, Template, Copy };
struct SourceRow {
    const char* name;
    Source source;
};
void PrintTo(const SourceRow& r, std::ostream* os) { *os << r.name; }

class AuthoredSkeleton : public AnimSceneTest, public ::testing::WithParamInterface<SourceRow> {
protected:
    // The checks in here are non-fatal, so a failed load can still return an empty reference; the
    // caller has to assert on the result before using it.
    Ref<Skeleton> Make() {
        if (GetParam().source == Source::Scene) {
            SceneData::AddScene("Room", std::string(R"({"objects": [)") + kHero + "]}");
            EXPECT_EQ(SceneData::CheckScene("Room"), std::vector<std::string>{});
            EXPECT_TRUE(SceneManager::LoadSceneNow("Room"));
            return Object::FindFirst<Skeleton>();
        }
        Templates::Add("Hero", std::string(R"({"root": )") + kHero + "}");
        EXPECT_EQ(Templates::Check("Hero"), std::vector<std::string>{});
        Object made = Templates::Instantiate("Hero");
        if (GetParam().source == Source::Template) return made.GetComponent<Skeleton>();
        // A copy of the live object starts from the same authored fields.
        Engine::RunFrames(5);
        // The original has already played for five frames here, so the copy is taken from an
        // object in mid-animation.
        return Templates::Instantiate<Skeleton>(made);
    }
};

TEST_P(AuthoredSkeleton, StartsFromItsAuthoredFields) {
    LogCapture log;
    auto s = Make();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Data()->name, "test");
    EXPECT_EQ(s->SkinParts(), std::vector<std::string>{"small"});
    EXPECT_EQ(s->SortingOrder(), 3);
    EXPECT_EQ(s->GetColor(), (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(s->TimeScale(), 2);
    TrackEntry e = s->Current(0);
    EXPECT_EQ(s->Label(), "tap");
    EXPECT_FALSE(e.Loop());
    // At 60 frames a second, 16 frames are 0.267 s, which time scale 2 turns into 0.533 s. Fifteen
    // frames would land exactly on the 0.5 s end and leave the result to rounding.
    Engine::RunFrames(16);  // tap lasts 0.5 s, played twice as fast
    EXPECT_TRUE(e.IsComplete());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Anim, AuthoredSkeleton,
                         ::testing::Values(SourceRow{"Scene", Source::Scene}, SourceRow{"Template", Source::Template},
                                           SourceRow{"CopyOfLiveObject", Source::Copy}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimSceneTest, ParticlesClipsAndInterfaceSkeletonsLoadStrictly) {
    LogCapture log;
    SceneData::AddScene("Room", std::string(R"({"objects": [)") + kOthers + "]}");
    EXPECT_EQ(SceneData::CheckScene("Room"), std::vector<std::string>{});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Room"));
    // One frame has to run before the checks, because the burst at time 0 is emitted by the first
    // frame and not by loading.
    Engine::Frame();

    auto sparks = Object::FindFirst<ParticleSystem>();
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->Particles().size(), 4u);
    EXPECT_EQ(sparks->SortingOrder(), 2);
    // The text "#00FF00FF" reads as red, green, blue, alpha, two hex digits apiece, which gives 0,
    // 1, 0, 1.
    EXPECT_EQ(sparks->startColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(sparks->gravity, 1);

    auto door = Object::FindFirst<ClipAnimation>();
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->IsPlaying("open"));

    auto panel = Object::FindFirst<UiSkeleton>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Label(), "idle");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

}  // namespace
