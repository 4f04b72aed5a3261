/*
 * Checks what a UI skeleton draws by reading pixels back from an off-screen frame. Each test puts
 * a skeleton and its graphic on one element, by code or from scene data, captures a frame, and
 * compares single pixels and the graphic's label with the colour and text expected for that
 * element's name. The fixture opens the graphics itself and borrows only the static element makers
 * of UiTest.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiFixture.h"
#include "engine/anim/UiSkeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/StandIn.h"
#include "engine/scene/SceneData.h"
#include "engine/ui/UiSkeletonGraphic.h"

namespace engine::uitest {
namespace {

// A 400 x 300 off-screen frame over black; the overlay canvas's (0, 0) is pixel (200, 150).
class UiSkeletonDrawTest : public ::testing::Test {
protected:
    static constexpr int kW = 400, kH = 300;
    // The off-screen target is opened after the reset and before the camera and canvas exist. If
    // it can't be opened, the assertion ends the set-up and the test body is not run.
    void SetUp() override {
        Engine::Reset();
        ASSERT_TRUE(Graphics::OpenOffscreen(kW, kH));
        Object cam = Object::Create("Main Camera");
        cam.SetTag(Camera::kMainTag);
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>()->SetBackgroundColor(Color::Black());
        canvas = Object::Create("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override {
        Graphics::Close();
        Engine::Reset();
    }
    // Runs a frame first, so that changes made since the last capture are drawn. The check is an
    // EXPECT because gtest's fatal assertions need a function that returns void.
    Image Capture() {
        Engine::Frame();
        auto image = Graphics::Capture();
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }
    // x right and y up from the bottom left.
    static Color At(const Image& frame, int x, int y) {
        // Rows are stored from the top, four bytes a pixel. For (160, 150) the row is 300 - 1 -
        // 150 = 149, so the offset is (149 * 400 + 160) * 4 = 239040. The stored alpha is not
        // read.
        const auto* p = &frame.pixels[(static_cast<size_t>(kH - 1 - y) * kW + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // The tolerance is about 5 steps of 255 for each channel; alpha is not compared.
    static void ExpectColor(Color actual, Color expected) {
        EXPECT_NEAR(actual.r, expected.r, 0.02f);
        EXPECT_NEAR(actual.g, expected.g, 0.02f);
        EXPECT_NEAR(actual.b, expected.b, 0.02f);
    }

    Ref<Canvas> canvas;
};

TEST_F(UiSkeletonDrawTest, StandInFillsTheRectInElementOrderAndShowsTheAnimation) {
    // x 150..250, y 110..190; a later sibling covers its right quarter.
    auto rect = UiTest::MakeRect("Character", canvas->transform(), {}, {100, 80});
    auto skeleton = rect->object().AddComponent<UiSkeleton>();
    auto graphic = rect->object().AddComponent<UiSkeletonGraphic>();
    ASSERT_TRUE(skeleton->SetData("skeletons/character.json"));
    skeleton->SetAnimation(0, "idle-1", true);
    // Halving green lets the test see that the tint is multiplied into the fill.
    skeleton->SetColor({1, 0.5f, 1, 1});
    // Centred at pixel x 225 + 25 = 250 and 50 wide, so it spans 225..275 and overlaps the
    // character from 225 to 250.
    UiTest::MakeImage("Cover", canvas->transform(), {50, 0}, {50, 80}, {0, 0, 1, 1});
    Image first = Capture();

    EXPECT_EQ(graphic->ShownLabel(), "Character\nidle-1");
    Color fill = StandIn::ColorOf("Character");
    ExpectColor(At(first, 160, 150), {fill.r, fill.g * 0.5f, fill.b, 1});  // inside the outline
    ExpectColor(At(first, 145, 150), Color::Black());                     // left of the rect
    ExpectColor(At(first, 200, 195), Color::Black());                     // above it
    ExpectColor(At(first, 240, 150), {0, 0, 1, 1});                       // drawn under the later sibling

    skeleton->SetAnimation(0, "sleep", true);
    Image second = Capture();
    EXPECT_EQ(graphic->ShownLabel(), "Character\nsleep");
    int changed = 0;
    // The scan stays 5 pixels inside the rectangle and stops before Cover at 225, so only the
    // character's own pixels are compared.
    for (int y = 115; y < 185; ++y)
        for (int x = 155; x < 225; ++x) {
            Color a = At(first, x, y), b = At(second, x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f) ++changed;
        }
    EXPECT_GT(changed, 20);  // the label's text is redrawn

    ExpectColor(At(second, 160, 150), {fill.r, fill.g * 0.5f, fill.b, 1});
    // Only the skeleton is disabled; the graphic stays enabled and still must draw nothing.
    skeleton->SetEnabled(false);
    ExpectColor(At(Capture(), 160, 150), Color::Black());
}

// Two skeletons of one data on elements named apart show apart: fill and label from the name.
TEST_F(UiSkeletonDrawTest, StandInsOfOneDataTellTheirObjectsApart) {
    // One element to show; the graphic starts empty and is filled in by the loop that builds the
    // elements.
    struct Shown {
        const char* name;
        Vector2 at;  // the element's centre from the canvas's
        Ref<UiSkeletonGraphic> graphic;
    };
    Shown shown[] = {{"Duko", {-100, 0}, {}}, {"Pirra", {100, 0}, {}}};
    // Taken by reference, since the graphic stored here is read again after the capture.
    for (auto& s : shown) {
        auto rect = UiTest::MakeRect(s.name, canvas->transform(), s.at, {100, 80});
        auto skeleton = rect->object().AddComponent<UiSkeleton>();
        s.graphic = rect->object().AddComponent<UiSkeletonGraphic>();
        ASSERT_TRUE(skeleton->SetData("skeletons/character.json"));
        skeleton->SetAnimation(0, "idle-1", true);
    }
    Image frame = Capture();
    // Duko's centre is pixel 100 and Pirra's 300, so the samples are at x 60 and 260, each 10
    // pixels inside its element's left edge.
    for (const auto& s : shown) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.graphic->ShownLabel(), std::string(s.name) + "\nidle-1");
        // Inside the outline, left of the label.
        ExpectColor(At(frame, static_cast<int>(200 + s.at.x - 40), 150), StandIn::ColorOf(s.name));
    }
    EXPECT_NE(StandIn::ColorOf("Duko"), StandIn::ColorOf("Pirra"));
}

TEST_F(UiSkeletonDrawTest, ScenesAuthorTheGraphicNextToTheSkeleton) {
    SceneData::Install();
    SceneData::SetStrict(true);
    SceneData::AddScene("Menu", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}], "children": [
            {"name": "Character", "components": [
                {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [100, 80]}},
                {"type": "Engine.UiSkeleton", "fields": {"skeletonData": "skeletons/character.json",
                    "animation": "hi-1", "color": [1, 1, 1, 1]}},
                {"type": "Engine.UI.SkeletonGraphic"}]}]}]})");
    // Starts before the scene loads, so warnings from reading its data are counted along with
    // those from drawing.
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    Image frame = Capture();
    auto graphic = Object::FindFirst<UiSkeletonGraphic>();
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->ShownLabel(), "Character\nhi-1");
    // The scene's colour is all ones, so the fill appears untinted.
    ExpectColor(At(frame, 160, 150), StandIn::ColorOf("Character"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace engine::uitest
