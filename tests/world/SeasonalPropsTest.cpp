#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/Catalogue.h"
#include "engine/physics/Collider.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Tweens.h"
#include "tests/world/RoomFixture.h"
#include "world/BatFlight.h"
#include "world/Ghost.h"
#include "world/OnDestroyAction.h"
#include "world/Pinata.h"

using namespace engine;

namespace {

int Played(const std::string& clip) {
    const auto& log = Audio::PlayLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

class SeasonalPropsTest : public RoomTest {};

// A ghost over the room between x -10 and 10 that flees up to y 8.
nlohmann::json GhostObject() {
    return {{"name", "Ghost"},
            {"components",
             {{{"type", "Engine.AudioSource"}, {"id", 201}},
              {{"type", "Sandbox.Gameplay.Themes.Ghost"},
               {"fields",
                {{"_collider", 202}, {"_left", 21}, {"_right", 22}, {"_up", 23}, {"_skeletonAnimation", 203}, {"_ghostMesh", 203},
                 {"_ghostSoundSource", 201}, {"_idleAnimation", "idle-1"}, {"_idleFunAnimation", "idle-2"}, {"_tapAnimation", "hi-1"},
                 {"_ghostAppearSound", "audio/sounds/interface/gate-right"}, {"_ghostTapSound", "audio/sounds/interface/gate-wrong"}}}}}},
            {"children",
             {{{"name", "Body"},
               {"components",
                {{{"type", "Engine.BoxCollider"}, {"id", 202}, {"fields", {{"isTrigger", true}, {"size", {2, 2}}}}},
                 {{"type", "Engine.Skeleton"}, {"id", 203}, {"fields", {{"skeletonData", "skeletons/character.json"}}}}}}},
              {{"name", "L"}, {"id", 21}, {"position", {-10, 0, 0}}},
              {{"name", "R"}, {"id", 22}, {"position", {10, 0, 0}}},
              {{"name", "U"}, {"id", 23}, {"position", {0, 8, 0}}}}}};
}

// The first crossing 20 s after the start, 20 units at speed 10 in 2 s, the appear sound once a
// crossing; a tap mid-way stops it, plays the tap, sends the ghost up at its x out of reach, and
// the next crossing comes 150 s after the flight up.
TEST_F(SeasonalPropsTest, TheGhostCrossesOnTimeAndFleesWhenTapped) {
    LoadRoom(32, {0, 0, 0}, {GhostObject()});
    Transform body = Object::Find("Body").transform();
    auto collider = Object::Find("Body").GetComponent<Collider>();
    auto ghost = Object::Find("Ghost").GetComponent<world::Ghost>();
    EXPECT_FLOAT_EQ(body.LocalPosition().x, -10);
    H().StepSeconds(19.9f);
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FLOAT_EQ(body.LocalPosition().x, -10);
    EXPECT_EQ(Played("gate-right"), 0);

    H().StepSeconds(0.2f);
    ASSERT_TRUE(collider->Enabled());
    bool toRight = body.LocalScale().x > 0;
    float start = toRight ? -10.0f : 10.0f;
    H().StepSeconds(1.0f);  // 1.1 s into the crossing
    EXPECT_NEAR(body.LocalPosition().x, start + (toRight ? 11.0f : -11.0f), 0.3f);
    H().StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, -start);
    EXPECT_EQ(Played("gate-right"), 1);
    EXPECT_EQ(ghost->Layer(), Object::Find("Body").GetComponent<Skeleton>()->SortingOrder());

    // The next crossing, 150 s after that one ended.
    H().StepSeconds(149.7f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, -start);
    H().StepSeconds(1.0f);
    EXPECT_NE(body.LocalPosition().x, -start);
    EXPECT_EQ(Played("gate-right"), 2);

    float x = body.Position().x;
    H().Tap(ScreenOf(Vector2{x, 0}));
    H().Step();
    EXPECT_FALSE(collider->Enabled());
    EXPECT_EQ(Played("gate-wrong"), 1);
    EXPECT_EQ(Object::Find("Body").GetComponent<Skeleton>()->Current(0).AnimationName(), "hi-1");
    float tappedAt = body.LocalPosition().x;
    H().StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(body.LocalPosition().x, tappedAt);
    EXPECT_NEAR(body.LocalPosition().y, 8, 1e-4f);
    // Out of reach: another tap where it is does nothing.
    H().Tap(ScreenOf(Object::Find("Body")));
    H().Step();
    EXPECT_EQ(Played("gate-wrong"), 1);

    H().StepSeconds(148);
    EXPECT_FALSE(collider->Enabled());
    H().StepSeconds(1.5f);
    EXPECT_TRUE(collider->Enabled());
    EXPECT_LT(body.LocalPosition().y, 1);
}

// A pinata under a hook at (4, 2) with four loot templates and two tap sounds.
nlohmann::json PinataObject() {
    return {{"name", "Hook"},
            {"position", {4, 2, 0}},
            {"children",
             {{{"name", "Pinata"},
               {"components",
                {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2}}}}},
                 {{"type", "Engine.SpriteRenderer"}},
                 {{"type", "Engine.Skeleton"}, {"id", 301}, {"fields", {{"skeletonData", "skeletons/pinata.json"}}}},
                 {{"type", "Engine.AudioSource"}, {"id", 302}},
                 {{"type", "Sandbox.Gameplay.Themes.Pinata"},
                  {"fields",
                   {{"_pinataAnimation", 301}, {"_pinataAudioSource", 302},
                    {"_tapSoundsByOrder", {"audio/sounds/interface/gate-right", "audio/sounds/interface/gate-wrong"}},
                    {"_lootItems", {"Test/Candy1", "Test/Candy2", "Test/Candy3", "Test/Candy4"}}}}}}}}}}};
}

// Three taps break it (a fourth is ignored): tap-1 to tap-3, loot after at least 0.1 s, three or
// four items within 3 of the pinata, and the pinata away until the last of them is gone; then it
// slides back from 6.3 in 0.6 s. A second blow drops loot from the templates loaded the first time.
TEST_F(SeasonalPropsTest, ThePinataBreaksOnTheThirdTapDropsLootAndComesBack) {
    for (int i = 1; i <= 4; ++i)
        Templates::Add("Test/Candy" + std::to_string(i),
                       R"({"root": {"name": "Candy)" + std::to_string(i) + R"(", "components": [
                           {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
                           {"type": "Sandbox.Gameplay.Items.Item", "fields": {"_size": [1, 1]}}]}})");
    LoadRoom(32, {0, 0, 0}, {PinataObject()});
    Object pinataObject = Object::Find("Pinata");
    auto pinata = pinataObject.GetComponent<world::Pinata>();
    auto skeleton = pinataObject.GetComponent<Skeleton>();
    EXPECT_EQ(pinataObject.transform().LocalPosition(), (Vector3{0, 0, -1}));
    Transform items = Room()->ItemParent();

    auto loot = [&] {
        std::vector<Object> found;
        for (int i = 0; i < items.ChildCount(); ++i)
            if (items.GetChild(i).object().GetComponent<world::OnDestroyAction>()) found.push_back(items.GetChild(i).object());
        return found;
    };
    for (int blow = 0; blow < 2; ++blow) {
        SCOPED_TRACE(blow);
        Audio::ClearPlayLog();
        for (int tap = 1; tap <= 3; ++tap) {
            EXPECT_FALSE(pinata->ShouldIgnoreClick());
            pinata->OnClick();
            EXPECT_EQ(skeleton->Current(0).AnimationName(), "tap-" + std::to_string(tap));
            if (tap < 3) H().Step(2);
        }
        EXPECT_TRUE(pinata->ShouldIgnoreClick());
        pinata->OnClick();
        EXPECT_EQ(skeleton->Current(0).AnimationName(), "tap-3");
        EXPECT_EQ(Played("gate-right") + Played("gate-wrong"), 2);
        H().StepSeconds(0.05f);
        EXPECT_TRUE(loot().empty());
        H().StepSeconds(0.1f);
        auto dropped = loot();
        // Hidden once tap-3 (0.6 s) has played.
        EXPECT_TRUE(pinataObject.ActiveSelf());
        H().StepSeconds(0.5f);
        EXPECT_FALSE(pinataObject.ActiveSelf());
        EXPECT_GE(dropped.size(), 3u);
        EXPECT_LE(dropped.size(), 4u);
        EXPECT_EQ(pinata->LootCount(), static_cast<int>(dropped.size()));
        for (auto& candy : dropped) EXPECT_LE(std::abs(candy.transform().Position().x - 4), 3.0f + 1e-4f);

        for (size_t i = 0; i + 1 < dropped.size(); ++i) Object::Destroy(dropped[i]);
        H().Step(2);
        EXPECT_FALSE(pinataObject.ActiveSelf());
        Object::Destroy(dropped.back());
        H().Step(2);
        EXPECT_TRUE(pinataObject.ActiveSelf());
        EXPECT_GT(pinataObject.transform().LocalPosition().y, 5);
        H().StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(pinataObject.transform().LocalPosition().y, 0);
        // Loads of the loot after the first blow would fail now.
        for (int i = 1; i <= 4; ++i) Catalogue::InjectFailure("Test/Candy" + std::to_string(i));
    }

    // Leaving the room with loot about: pinata and loot go together, quietly.
    for (int tap = 0; tap < 3; ++tap) pinata->OnClick();
    H().StepSeconds(0.2f);
    ASSERT_FALSE(loot().empty());
    LogCapture log;
    ASSERT_TRUE(H().LoadSceneFromString(R"({"objects": [{"name": "Elsewhere"}]})", "Elsewhere"));
    H().Step(2);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    for (const auto& line : log.Lines())
        if (line.level >= LogLevel::Warning) ADD_FAILURE() << line.text;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Each path once a pass, in shuffled order, a 2 s pause before each flight, and the wing sound
// faded out over 0.2 s at each pause.
TEST_F(SeasonalPropsTest, TheBatFliesEveryPathOnceAPass) {
    nlohmann::json points = nlohmann::json::array(), paths = nlohmann::json::array();
    for (int p = 0; p < 3; ++p) {
        float x = -6.0f + 6.0f * static_cast<float>(p);
        points.push_back({{"name", "P" + std::to_string(p) + "a"}, {"id", 40 + 2 * p}, {"position", {x, 0, 0}}});
        points.push_back({{"name", "P" + std::to_string(p) + "b"}, {"id", 41 + 2 * p}, {"position", {x, 5, 0}}});
        paths.push_back({{"waypoints", {40 + 2 * p, 41 + 2 * p}}});
    }
    nlohmann::json bat = {{"name", "Bat"},
                          {"components",
                           {{{"type", "Engine.AudioSource"}, {"id", 401}, {"fields", {{"clip", "audio/sounds/interface/gate-number"}, {"loop", true}}}},
                            {{"type", "Sandbox.Gameplay.Themes.BatFlight"}, {"fields", {{"waypoints", paths}, {"_batSoundSource", 401}}}}}}};
    nlohmann::json extra = points;
    extra.push_back(bat);
    LoadRoom(32, {0, 0, 0}, extra);
    Transform t = Object::Find("Bat").transform();
    auto sound = Object::Find("Bat").GetComponent<AudioSource>();

    H().StepSeconds(1.9f);
    EXPECT_EQ(t.Position(), (Vector3{0, 0, 0}));
    H().StepSeconds(0.1f);
    for (int pass = 0; pass < 2; ++pass) {
        std::set<int> flown;
        for (int flight = 0; flight < 3; ++flight) {
            H().StepSeconds(0.5f);  // half-way up its 5 units at 5 a second
            EXPECT_NEAR(t.Position().y, 2.5f, 0.2f);
            EXPECT_TRUE(sound->IsPlaying());
            flown.insert(static_cast<int>(std::lround(t.Position().x)));
            H().StepSeconds(0.6f);  // 0.1 s into the pause
            EXPECT_NEAR(t.Position().y, 5, 1e-3f);
            EXPECT_LT(sound->Volume(), 0.9f);
            H().StepSeconds(0.2f);
            EXPECT_FALSE(sound->IsPlaying());
            H().StepSeconds(1.7f);
        }
        EXPECT_EQ(flown, (std::set<int>{-6, 0, 6}));
    }
}

}  // namespace
