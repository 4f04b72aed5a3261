/*
 * Checks events, touch and key input, random numbers and the text scripts that replay input. Input
 * calls are queued and show up when Engine::Frame runs, so the input tests alternate between
 * feeding and running frames. A script is parsed into steps sorted by frame, and Feed passes the
 * steps of one frame number on to the input. The tests have no fixture, so those that run frames
 * call Engine::Reset themselves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/InputScript.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(EventTest, InvokesOverSnapshotAndRemovesByIdentity) {
    Event<int> e;
    std::vector<int> seen;
    int owner = 0;
    EventToken second = 0;
    e.Add([&](int v) {
        seen.push_back(v);
        // The token is captured by reference because it gets its value only when the second
        // handler is added, after this lambda is made.
        e.Remove(second);  // removed while invoking: not called
    });
    second = e.Add([&](int v) { seen.push_back(v * 10); });
    e.Add([&](int v) { seen.push_back(v * 100); }, &owner);
    e.Invoke(1);
    // The first handler gives 1, the second is removed before its turn, and the third gives 100.
    // Once the owner's handler is removed too, only the first answers the next Invoke.
    EXPECT_EQ(seen, (std::vector<int>{1, 100}));
    e.RemoveOwner(&owner);
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST(InputTest, TapShowsBeganThenEndedAndVanishDropsFinger) {
    Engine::Reset();
    // Finger 3 goes down and up before a single frame has run. The two phases are still spread
    // over two frames, or game code that looks once a frame would miss the tap. Mouse button 0
    // follows the same press and release.
    Input::TouchDown(3, {10, 20});
    Input::TouchUp(3, {12, 20});
    Input::TouchDown(5, {50, 50});
    Engine::Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Engine::Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A vanished finger leaves the list without an Ended phase. Finger 3 ended one frame earlier,
    // so nothing is left.
    Input::TouchVanish(5);
    Engine::Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::KeyPress(Key::Escape);
    Engine::Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Engine::Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    Engine::Reset();
}

TEST(RandomTest, IntUpperBoundExclusiveFloatBothInclusive) {
    Random::Seed(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer overload yields 0, 1 or 2 here, as an index into three items needs. The
        // float overload may return either end.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawMin |= v == 0;
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    int a = Random::Range(0, 1000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

// A folder given as the script is an error, not an empty script.
TEST(InputScriptTest, LoadRefusesWhatIsNoFile) {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("input-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    struct Case {
        const char* name;
        const char* fragment;
    };
    for (const Case& c : {Case{"folder", "it is a folder"}, Case{"missing", "cannot open"}}) {
        std::string error;
        EXPECT_FALSE(engine::InputScript::Load((dir / c.name).string(), &error)) << c.name;
        EXPECT_NE(error.find((dir / c.name).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(InputScriptTest, ParsesFeedsInFrameOrderAndNamesBadLines) {
    std::string error;
    // The lines are out of frame order on purpose. The comment and the blank line make no steps,
    // which leaves four, and the down of frame 0 moves ahead of the up of frame 2.
    auto script = engine::InputScript::Parse("# tap\n2 up 0\n0 down 0 10 20\n1 move 0 15 20\n\n3 key escape\n", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Steps().size(), 4u);
    EXPECT_EQ(script->Steps()[0].action, "down");

    struct Bad { const char* text; const char* fragment; };
    for (const Bad& b : {Bad{"x down 0 1 1", "line 1"}, Bad{"0 down 0", "x and y"}, Bad{"0 down 0 1 1\n1 fly 0", "line 2"},
                         Bad{"0 key f13", "unknown key"}}) {
        EXPECT_FALSE(engine::InputScript::Parse(b.text, &error)) << b.text;
        EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
    }

    engine::Engine::Reset();
    for (long f = 0; f < 4; ++f) {
        // The steps must be fed before the frame that is to show them, since Frame is what turns
        // queued input into phases.
        script->Feed(f);
        engine::Engine::Frame();
        static const engine::TouchPhase kPhases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                     engine::TouchPhase::Ended};
        // Frames 0 to 2 match the three phases. Frame 3 holds only the key press, and its number
        // would run past the end of the array.
        if (f < 3) {
            EXPECT_EQ(engine::Input::GetTouch(0).phase, kPhases[f]) << f;
        } else {
            EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Escape));
        }
    }
    EXPECT_TRUE(script->Finished());
    engine::Engine::Reset();
}
