/*
 * Checks how skeleton JSON becomes a SkeletonData: what a good document yields, which message a
 * flawed one gives, and whether the sample assets load. The first test reads the shared test data
 * and a small inline document, the second feeds the parser one broken document after another, and
 * the last walks the asset folders on disk through Assets::Load. A parse failure shows as an empty
 * result plus an error string, while asset trouble is also judged by the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AnimTestData.h"
#include "engine/anim/Clip.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

using namespace engine;

namespace {

TEST(SkeletonData, ReadsBonesSlotsSkinsAnimationsAndMixes) {
    auto data = anim_test::TestData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "test");
    // Asserted rather than expected, because the next check indexes bones[2].
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->FindSlot("item"), 1);
    EXPECT_NE(data->DefaultSkin(), nullptr);
    const Animation* tap = data->FindAnimation("tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->duration, 0.5f);
    ASSERT_EQ(tap->events.size(), 2u);
    EXPECT_EQ(tap->events[0].text, "tap.wav");
    EXPECT_EQ(data->FindAnimation("zero")->duration, 0);
    // Without a duration, the last key sets it.
    auto keyed = SkeletonData::Parse(
        R"({"bones": [{"name": "root"}], "defaultMix": 0.2,
            "animations": {"a": {"bones": {"root": {"translate": [{"time": 0.75, "x": 1}]}}}, "b": {}},
            "mixes": [{"from": "a", "to": "b", "duration": 0.1}]})",
        "keyed");
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->FindAnimation("a")->duration, 0.75f);
    EXPECT_EQ(keyed->Mix("a", "b"), 0.1f);
    // Mix times are directional: only a to b is listed, so b to a falls back to defaultMix, 0.2.
    EXPECT_EQ(keyed->Mix("b", "a"), 0.2f);
}

TEST(SkeletonData, ParseErrorsNameTheirPlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The error column is a fragment that must occur in the message, mostly the path to the
    // offending value. The second case shows that a parent must be listed before its child: 'b'
    // exists, but only after 'a'.
    const Case cases[] = {
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bones[0]: parent 'b'"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "named twice"},
        {R"({"bones": [{"x": 1}]})", "bones[0].name: missing"},
        {R"({"bones": [{"name": "a", "rotation": "90"}]})", "bones[0].rotation: expected number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "no bone 'b'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "colour"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})", "skins.default.s: no slot"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": -1}}})", "negative"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "events": [{"time": 2, "name": "e"}]}}})",
         "after the duration"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"spin": []}}}}})", "unknown channel"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
         "animations.x.bones.a.rotate[1]: keys out of time order"},
        {R"({"bones": [{"name": "a"}], "mixes": [{"from": "x", "to": "y"}]})", "no animation 'x'"},
        {R"({"bones": [{"name": "a"})", "parse"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(SkeletonData::Parse(c.json, "bad", &error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

// The sample assets are what the game and the other tests lean on: every one must load.
TEST(SkeletonData, EverySampleAssetLoads) {
    // Opened before the loop so that warnings logged during the loads are counted at the end.
    LogCapture capture;
    namespace fs = std::filesystem;
    int count = 0;
    for (const char* folder : {"skeletons", "clips"}) {
        fs::path dir = fs::path(Assets::Root()) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& f : fs::directory_iterator(dir)) {
            if (f.path().extension() != ".json") continue;
            std::string path = std::string(folder) + "/" + f.path().filename().string();
            // The folder picks the asset type. The casts give both branches the same type, since
            // the two loads return different pointers.
            bool ok = std::string(folder) == "skeletons" ? static_cast<bool>(Assets::Load<SkeletonData>(path))
                                                          : static_cast<bool>(Assets::Load<Clip>(path));
            EXPECT_TRUE(ok) << path;
            ++count;
        }
    }
    // Missing folders are skipped above, so without this minimum the test would pass having loaded
    // nothing.
    EXPECT_GE(count, 2);
    EXPECT_EQ(capture.CountAtLeast(LogLevel::Warning), 0);
    // A bare name finds its folder.
    EXPECT_TRUE(SkeletonData::Load("character"));
}

}  // namespace
