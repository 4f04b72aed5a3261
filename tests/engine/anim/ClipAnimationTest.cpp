/*
 * Plays and samples one parsed clip on a small two-object hierarchy and checks the resulting
 * transforms. The fixture makes a machine with a child door and adds the clip to the machine's
 * ClipAnimation. Targets are found by path from the machine, and a target without a path is the
 * machine itself. Further tests cover absent clips and targets, and the messages of the clip
 * parser.
 */
#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

using namespace engine;

namespace {

// The chute drops its door 1 unit and turns it 90 degrees over 0.8 s; the machine itself grows.
const char* kChute = R"({
  "name": "release",
  "length": 1.0,
  "targets": [
    {"path": "Door",
     "position": [{"time": 0, "x": 0, "y": 2}, {"time": 0.8, "x": 0, "y": 1}],
     "rotation": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 90}]},
    {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 3}]}
  ]
})";

class ClipAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        machine = Object::Create("machine");
        // The name has to equal the "Door" path in the clip, and the object must be a child of the
        // machine for that path to resolve.
        door = Object::Create("Door", machine.transform());
        // Differs from the clip's first key, so a sample visibly overwrites x and y. The keys
        // carry no z, so -1 must survive.
        door.transform().SetLocalPosition({5, 5, -1});
        anim = machine.AddComponent<ClipAnimation>();
        std::string error;
        auto clip = Clip::Parse(kChute, "x", &error);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely
        // on the clip being there.
        ASSERT_TRUE(clip) << error;
        anim->AddClip(clip);
    }
    void TearDown() override { Engine::Reset(); }

    Object machine, door;
    Ref<ClipAnimation> anim;
};

TEST_F(ClipAnimationTest, SampleOfTheFirstFrameAndLength) {
    EXPECT_EQ(anim->ClipLength("release"), 1.0f);
    EXPECT_EQ(anim->ClipLength("none"), 0);
    ASSERT_TRUE(anim->Sample("release", 0));
    EXPECT_EQ(door.transform().LocalPosition(), (Vector3{0, 2, -1}));  // z untouched
    EXPECT_NEAR(door.transform().LocalEulerAngles().z, 0, 1e-4f);
    EXPECT_EQ(machine.transform().LocalScale(), (Vector3{1, 1, 1}));
    // Sampling poses the objects without starting playback.
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(ClipAnimationTest, PlayRunsToItsLengthAndStopsOnTheLastFrame) {
    ASSERT_TRUE(anim->Play("release"));
    EXPECT_TRUE(anim->IsPlaying("release"));
    EXPECT_EQ(door.transform().LocalPosition().y, 2);  // the first frame shows at once
    Engine::RunFrames(24);  // 0.4 s
    // Halfway to the keys at 0.8 s: y has gone from 2 to 1.5 and the angle from 0 to 45 degrees.
    EXPECT_NEAR(door.transform().LocalPosition().y, 1.5f, 0.01f);
    EXPECT_NEAR(door.transform().LocalEulerAngles().z, 45, 0.5f);
    // That makes 64 frames, about 1.07 s, just past the 1 s length.
    Engine::RunFrames(40);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(door.transform().LocalPosition().y, 1, 1e-4f);
    EXPECT_NEAR(machine.transform().LocalScale().x, 2, 1e-4f);
    EXPECT_NEAR(machine.transform().LocalScale().y, 3, 1e-4f);
    // Played again, it starts over from the first frame.
    ASSERT_TRUE(anim->Play("release"));
    EXPECT_EQ(door.transform().LocalPosition().y, 2);
}

TEST_F(ClipAnimationTest, MissingClipsAndTargets) {
    LogCapture capture;
    EXPECT_FALSE(anim->Play("nope"));
    EXPECT_FALSE(anim->Sample("nope", 0));
    // One error from Play and one from Sample.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    Object::Destroy(door);
    Engine::Frame();
    EXPECT_TRUE(anim->Play("release"));  // the missing door is left out
    Engine::RunFrames(5);
    EXPECT_GT(machine.transform().LocalScale().x, 1);
}

TEST(ClipData, ParseErrorsNameTheirPlace) {
    struct Case {
        const char* json;
        // A fragment that must occur somewhere in the message, so the rest of the wording is free
        // to change.
        const char* error;
    };
    const Case cases[] = {
        {R"({"length": 0.5, "targets": [{"position": [{"time": 1, "x": 0}]}]})", "after the length"},
        {R"({"targets": [{"rotation": [{"time": 0.5}, {"time": 0.2}]}]})", "targets[0].rotation[1]"},
        {R"({"targets": [{"scale": [{"time": -1}]}]})", "negative time"},
        {R"({"loop": 1})", "loop"},
        {R"([1, 2])", "expected object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Clip::Parse(c.json, "bad", &error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
