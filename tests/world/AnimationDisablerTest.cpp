#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/device/DeviceProfile.h"
#include "objects/Character.h"
#include "objects/CharacterAnim.h"
#include "tests/frame/mainmenu/MenuFixture.h"
#include "tests/world/RoomFixture.h"
#include "world/AnimationDisabler.h"
#include "world/SkeletonByScreenDisabler.h"

using namespace engine;

namespace {

using objects::CharacterAnim;

// A room of characters in a row, each with its throttle part, and the room's throttle after
// the room, on a device of the memory given.
class AnimationDisablerTest : public RoomTest {
protected:
    void TearDown() override {
        RoomTest::TearDown();
        DeviceProfile::Reset();
    }

    void Enter(int memoryMb, std::vector<float> xs) {
        DeviceFacts facts;
        facts.memoryMb = memoryMb;
        DeviceProfile::Set(facts);
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        nlohmann::json characters = nlohmann::json::array(), ids = nlohmann::json::array();
        for (size_t i = 0; i < xs.size(); ++i) {
            int n = static_cast<int>(i);
            ids.push_back(200 + n);
            characters.push_back(
                {{"name", "c" + std::to_string(n)},
                 {"position", {xs[i], 0, 0}},
                 {"components",
                  {{{"type", "Engine.Skeleton"}, {"id", 300 + n}, {"fields", {{"skeletonData", "skeletons/character.json"}}}},
                   {{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 1}}}}},
                   {{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", 200 + n},
                    {"fields", {{"_typeCharacter", 1 + n % 6}, {"IsShelfCharacter", false}}}},
                   {{"type", "Sandbox.Gameplay.SkeletonByScreenDisabler"},
                    {"fields", {{"_animation", 300 + n}, {"_currentCharacter", 200 + n}, {"_dragableObject", 200 + n}}}}}}});
        }
        room["components"][0]["fields"]["_characters"] = ids;
        room["components"][0]["fields"]["_charactersStack"] = 191;
        room["children"].push_back({{"name", "Characters"},
                                    {"components", {{{"type", "Sandbox.Gameplay.Characters.CharactersStack"}, {"id", 191}}}},
                                    {"children", characters}});
        // Under a holder: a throttle that switches itself off is found all the same.
        scene["objects"].push_back({{"name", "Holder"},
                                    {"children", {{{"name", "Throttle"}, {"components", {{{"type", "Sandbox.Gameplay.AnimationDisabler"}}}}}}}});
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "ThrottleRoom"));
        H().Step(3);
        throttle_ = Object::Find("Holder").GetComponentInChildren<world::AnimationDisabler>(true);
        ASSERT_TRUE(throttle_);
        count_ = static_cast<int>(xs.size());
    }

    static Ref<Skeleton> SkeletonOf(int i) { return Object::Find("c" + std::to_string(i)).GetComponent<Skeleton>(); }
    // Every character starts its idle again, as each does now and then.
    void RestartIdles() {
        for (int i = 0; i < count_; ++i) SkeletonOf(i)->SetAnimation(CharacterAnim::kBodyTrack, "idle-1", true);
    }
    // The characters held back in this frame, by name.
    std::vector<std::string> HeldBack() {
        std::vector<std::string> names;
        for (int i = 0; i < count_; ++i)
            if (!SkeletonOf(i)->IsVisible()) names.push_back("c" + std::to_string(i));
        return names;
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const auto& d : throttle_->Animations()) names.push_back(d->object().Name());
        return names;
    }

    Ref<world::AnimationDisabler> throttle_;
    int count_ = 0;
};

const std::vector<float> kSixInView = {-9, -6, -3, 0, 3, 6};

// Up to 2048 MB the throttle holds back the visible characters past the first four of its order
// when their idle has just begun; above it, it switches itself off.
TEST_F(AnimationDisablerTest, AtMost2048MbOnlyFourVisibleCharactersAnimateAtFullRate) {
    struct Row {
        int memoryMb;
        bool throttles;
    };
    for (Row row : {Row{1024, true}, Row{2048, true}, Row{2049, false}, Row{3072, false}}) {
        SCOPED_TRACE(row.memoryMb);
        Enter(row.memoryMb, kSixInView);
        EXPECT_EQ(throttle_->object().ActiveSelf(), row.throttles);
        EXPECT_EQ(throttle_->Animations().size(), row.throttles ? 6u : 0u);
        RestartIdles();
        H().Step();
        std::vector<std::string> expected;
        if (row.throttles) expected = {Order()[4], Order()[5]};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(HeldBack(), expected);
        // Well into the idle, nobody is held back afresh; those held keep their reduced mode.
        H().StepSeconds(0.5f);
        RestartIdles();
        H().Step();
        EXPECT_EQ(HeldBack(), expected);
    }
}

// A sitting character, or one playing something else than an idle, is never held back; one
// off screen is held back as soon as a body animation begins.
TEST_F(AnimationDisablerTest, SittersActorsAndCharactersOffScreen) {
    Enter(2048, {-9, -6, -3, 0, 3, 6, 40});
    auto order = Order();
    auto index = [](const std::string& name) { return std::stoi(name.substr(1)); };
    RestartIdles();
    SkeletonOf(index(order[4]))->SetAnimation(CharacterAnim::kSitTrack, "skin-sit-base", true);
    SkeletonOf(index(order[5]))->SetAnimation(CharacterAnim::kBodyTrack, "hi-1", false);
    H().Step();
    auto held = HeldBack();
    EXPECT_EQ(held, std::vector<std::string>{"c6"}) << "only the one off screen";
    EXPECT_EQ(SkeletonOf(6)->InvisibleMode(), UpdateMode::NoPose);
    // Brought into view while the others leave it, it is among the first four visible and
    // animates at full rate again.
    auto disabler = Object::Find("c6").GetComponent<world::SkeletonByScreenDisabler>();
    for (int i = 0; i < 6; ++i) Object::Find("c" + std::to_string(i)).transform().SetPosition({40, 0, 0});
    Object::Find("c6").transform().SetPosition({0, 0, 0});
    H().Step(2);
    EXPECT_FALSE(Object::Find("c0").GetComponent<world::SkeletonByScreenDisabler>()->IsVisibleOnScreen);
    EXPECT_TRUE(disabler->IsVisibleOnScreen);
    EXPECT_TRUE(SkeletonOf(6)->IsVisible());
}

// The order changes only at a reshuffle, the first one once 3.5 s have passed.
TEST_F(AnimationDisablerTest, TheFavouredCharactersRotateEveryThreeAndAHalfSeconds) {
    Enter(2048, kSixInView);
    auto first = Order();
    std::vector<float> changes;
    auto last = first;
    float elapsed = 3.0f / 60.0f;  // the frames of the room's entry
    while (elapsed < 11.0f) {
        H().Step();
        elapsed += 1.0f / 60.0f;
        auto now = Order();
        if (now != last) changes.push_back(elapsed);
        auto a = now, b = first;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << "the same characters";
        last = now;
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_GT(changes.front(), 3.5f);
    EXPECT_LT(changes.front(), 3.6f);
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 3.5f, 0.1f);
    EXPECT_LE(changes.size(), 3u);
}

// With three characters or fewer out of the shelf, each visible one animates at full rate once
// the first reshuffle has listed them, whatever its place in the order.
TEST_F(AnimationDisablerTest, AFewCharactersOutOfTheShelfAllAnimate) {
    Enter(2048, kSixInView);
    for (int i = 0; i < 3; ++i) Object::Find("c" + std::to_string(i)).GetComponent<objects::Character>()->SetIsInShelf(true);
    H().StepSeconds(3.6f);
    int pastTheFirstFour = 0;  // rounds where one out of the shelf was beyond the first four
    for (int round = 0; round < 6; ++round) {
        auto order = Order();
        for (size_t k = 4; k < order.size(); ++k) pastTheFirstFour += std::stoi(order[k].substr(1)) >= 3;
        RestartIdles();
        H().Step();
        for (const auto& name : HeldBack()) EXPECT_LT(std::stoi(name.substr(1)), 3) << name << " is out of the shelf";
        H().StepSeconds(3.5f);
    }
    EXPECT_GT(pastTheFirstFour, 0);
}

// On a small device every room throttles its whole cast, and plays on without a warning.
class ThrottledRoomsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        DeviceFacts facts = DeviceProfile::Get();
        facts.memoryMb = 2048;
        DeviceProfile::Set(facts);
    }
};

TEST_F(ThrottledRoomsTest, EveryRoomThrottlesItsCast) {
    OpenMenu();
    ASSERT_TRUE(AnalyticsReady());
    for (const char* room : {"Lobby", "Bedroom", "Classroom", "Kitchen", "Playroom"}) {
        SCOPED_TRACE(room);
        H().Step(40);
        H().Tap(ScreenOf(std::string("Window ") + room));
        ASSERT_TRUE(StepUntilScene(room));
        auto level = world::Level::Instance();
        ASSERT_TRUE(level);
        Object holder = Object::Find("AnimationDisabler");
        ASSERT_TRUE(holder);
        auto throttle = holder.GetComponent<world::AnimationDisabler>();
        ASSERT_FALSE(level->Characters().empty());
        EXPECT_EQ(throttle->Animations().size(), level->Characters().size());
        H().StepSeconds(4.0f);
        H().Tap({110, 970});
        ASSERT_TRUE(StepUntilScene("MainMenu"));
    }
    EXPECT_EQ(H().WarningCount(), 0);
}

}  // namespace
