/*
 * Builds a gallery from a JSON template and checks how it lays pictures out as a looping strip and
 * steps through them. SetContent fills the container with one object per picture plus a copy of
 * the last in front and of the first behind; Move shifts the container by one place, and when a
 * step ends on a copy the gallery jumps to the real picture. The tests judge this by textures
 * rather than objects: Strip lists what the children show, and InView finds the one the container
 * has brought into place. FinishStep must run before the result of a step is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "toolkit/scenes/SwipeableGallery.h"

using namespace engine;
using toolkit::SwipeableGallery;

namespace {

// A gallery 1000 x 600 with its container, template picture and two navigation buttons.
constexpr const char* kGallery = R"({"root": {"name": "Gallery", "components": [
  {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [1000, 600]}},
  {"type": "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.SwipeableGallery",
   "fields": {"_container": 2, "_navigation": 4, "_isScalable": SCALABLE, "_transitionTime": 0.3}}],
  "children": [
    {"name": "Container", "id": 2, "components": [{"type": "Engine.UI.RectTransform"}], "children": [
      {"name": "Picture", "position": [15, 7, 0], "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}]}]},
    {"name": "Navigation", "id": 4, "children": [
      {"name": "Previous", "children": [{"name": "Button", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}, {"type": "Engine.UI.Button"}]}]},
      {"name": "Next", "children": [{"name": "Button", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}, {"type": "Engine.UI.Button"}]}]}]}]}})";

class SwipeableGalleryTest : public ::testing::Test {
protected:
    void SetUp() override { Make(false); }
    void TearDown() override { Engine::Reset(); }

    // Also called from within a test to rebuild the gallery in the other mode; the engine is reset
    // first so nothing of the previous one remains.
    void Make(bool scalable) {
        Engine::Reset();
        Screen::SetSize(1440, 1080);
        std::string json = kGallery;
        // The placeholder stands unquoted in the template, so the text is valid JSON only after
        // this replacement; 8 is the placeholder's length.
        json.replace(json.find("SCALABLE"), 8, scalable ? "true" : "false");
        Templates::Add("Gallery", json);
        root = Templates::Instantiate("Gallery");
        ASSERT_TRUE(root);
        gallery = root.GetComponent<SwipeableGallery>();
        container = root.transform().Find("Container");
        navigation = root.transform().Find("Navigation").object();
        textures.clear();
        for (int i = 0; i < 3; ++i) textures.push_back(Texture::Create(800, 600, "P" + std::to_string(i + 1)));
    }

    // The texture each picture object of the strip shows, in strip order (copies made by
    // SetContent only; destroyed ones are gone after a frame).
    std::vector<std::shared_ptr<Texture>> Strip() const {
        std::vector<std::shared_ptr<Texture>> shown;
        // Replaced pictures remain children until the frame is over, so without this check a strip
        // read right after SetContent would include the old ones.
        for (Transform child : container.Children())
            if (!child.object().IsDestroying())
                shown.push_back(child.object().GetComponent<UiImage>()->GetSprite()->GetTexture());
        return shown;
    }
    // The texture of the picture whose place the container has moved into view.
    std::shared_ptr<Texture> InView() const {
        for (Transform child : container.Children()) {
            if (child.object().IsDestroying()) continue;
            // A child is in view when its own offset and the container's cancel out: one at x =
            // 855 needs the container at -855. The tolerance absorbs rounding left by the
            // movement.
            if (std::abs(child.LocalPosition().x + container.LocalPosition().x) < 1e-3f)
                return child.object().GetComponent<UiImage>()->GetSprite()->GetTexture();
        }
        // No picture is lined up, as in the middle of a step.
        return nullptr;
    }
    std::vector<bool> ButtonsInteractable() const {
        std::vector<bool> states;
        for (auto button : navigation.GetComponentsInChildren<Button>(true)) states.push_back(button->Interactable());
        return states;
    }
    // A step of 0.3 s and the frame its end is reported in.
    static void FinishStep() { Engine::RunFrames(20); }

    Object root;
    Ref<SwipeableGallery> gallery;
    Transform container;
    Object navigation;
    std::vector<std::shared_ptr<Texture>> textures;
    LogCapture log;
};

TEST_F(SwipeableGalleryTest, ThreePicturesMakeALoopingStripWithTheFirstInView) {
    gallery->SetContent(textures);
    const auto& p = textures;
    // Three pictures make 3 + 2 = 5 objects. The outer two let a step past either end show the
    // right neighbour while it moves.
    EXPECT_EQ(Strip(), (std::vector<std::shared_ptr<Texture>>{p[2], p[0], p[1], p[2], p[0]}));
    EXPECT_EQ(gallery->StepWidth(), 840.0f);
    std::vector<Transform> children = container.Children();
    ASSERT_EQ(children.size(), 5u);
    for (int i = 1; i < 5; ++i) {
        // The template picture's own position, 15 and 7, is the origin of the strip: the first
        // real picture is at 15 + 840 = 855 and the last copy at 15 + 3360 = 3375.
        EXPECT_EQ(children[i].LocalPosition(), Vector3(15 + 840.0f * i, 7, 0)) << i;
    }
    // Index 0 is the copy of the last picture, so the first real one has index 1.
    EXPECT_EQ(gallery->CurrentImageIndex(), 1);
    EXPECT_EQ(InView(), p[0]);
    EXPECT_TRUE(navigation.ActiveSelf());
    // A sprite per texture: the whole picture, pivot at the lower left, 100 pixels a unit.
    auto sprite = children[1].object().GetComponent<UiImage>()->GetSprite();
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(sprite->Pivot(), Vector2(0, 0));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
}

TEST_F(SwipeableGalleryTest, StepsLoopInBothDirectionsOverTheWrapCopies) {
    gallery->SetContent(textures);
    const auto& p = textures;

    gallery->Move(-1);
    // The index changes as soon as the step starts; the jump from the copy at 0 to the real
    // picture at 3 waits for its end.
    EXPECT_EQ(gallery->CurrentImageIndex(), 0);
    FinishStep();
    EXPECT_EQ(InView(), p[2]) << "the copy of P3 was swapped for the real one: no visible change";
    EXPECT_EQ(gallery->CurrentImageIndex(), 3);

    // Setting the content again returns to index 1, so the forward run doesn't depend on the step
    // back.
    gallery->SetContent(textures);
    std::vector<std::shared_ptr<Texture>> seen;
    // The indices run 2, 3, 4, and 4 is the copy of P1, so the last step ends at 1.
    for (int i = 0; i < 3; ++i) {
        gallery->Move(1);
        FinishStep();
        seen.push_back(InView());
    }
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<Texture>>{p[1], p[2], p[0]}));
    EXPECT_EQ(gallery->CurrentImageIndex(), 1);
}

TEST_F(SwipeableGalleryTest, AStepLocksTheNavigationAndIgnoresFurtherSteps) {
    gallery->SetContent(textures);
    gallery->Move(1);
    EXPECT_TRUE(gallery->IsMoving());
    EXPECT_EQ(ButtonsInteractable(), (std::vector<bool>{false, false}));
    // 5 of 18 frames, so the step is still running when the next two arrive.
    Engine::RunFrames(5);
    gallery->Move(1);
    gallery->Move(-1);
    // Still the target of the first step: the refused ones are neither added to it nor queued.
    EXPECT_EQ(gallery->CurrentImageIndex(), 2);
    FinishStep();
    EXPECT_FALSE(gallery->IsMoving());
    EXPECT_EQ(ButtonsInteractable(), (std::vector<bool>{true, true}));
    EXPECT_EQ(InView(), textures[1]);
}

TEST_F(SwipeableGalleryTest, ASinglePictureHidesTheNavigationForGood) {
    gallery->SetContent({textures[0]});
    // One picture also gets its two copies, which makes three objects with the same texture.
    EXPECT_EQ(Strip(), (std::vector<std::shared_ptr<Texture>>(3, textures[0])));
    EXPECT_FALSE(gallery->HasNavigation());
    EXPECT_FALSE(navigation.ActiveSelf());
    // Lets the objects of the first strip go before the container is filled again.
    Engine::Frame();
    gallery->SetContent(textures);
    Engine::Frame();
    EXPECT_EQ(Strip().size(), 5u);
    EXPECT_FALSE(navigation.ActiveSelf()) << "once off, it stays off";
}

TEST_F(SwipeableGalleryTest, NoPicturesKeepWhatTheTemplateShowsAndStepsDoNothing) {
    // Kept for comparison, to prove that the template's picture is left with its own sprite.
    auto before = container.GetChild(0).object().GetComponent<UiImage>()->GetSprite();
    gallery->SetContent({});
    gallery->Move(1);
    Engine::Frame();
    // An empty list returns without clearing the container or adding copies.
    EXPECT_EQ(container.ChildCount(), 1);
    EXPECT_EQ(container.GetChild(0).object().GetComponent<UiImage>()->GetSprite(), before);
    EXPECT_FALSE(gallery->IsMoving());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

// New pictures arriving while a step runs: the step is dropped rather than carrying the new
// strip to the old target.
TEST_F(SwipeableGalleryTest, NewContentDuringAStepStartsCleanOnItsFirstPicture) {
    gallery->SetContent(textures);
    gallery->Move(1);
    Engine::RunFrames(5);
    std::vector<std::shared_ptr<Texture>> fresh{Texture::Create(400, 300, "Q1"), Texture::Create(400, 300, "Q2")};
    gallery->SetContent(fresh);
    // Checked before another frame runs: SetContent itself ends the step and unlocks the buttons,
    // since the dropped step can no longer do so.
    EXPECT_FALSE(gallery->IsMoving());
    EXPECT_EQ(ButtonsInteractable(), (std::vector<bool>{true, true}));
    // 5 + 20 frames exceed the 18 of the dropped step, so anything left of it would have moved the
    // new strip by now.
    FinishStep();
    EXPECT_EQ(gallery->CurrentImageIndex(), 1);
    EXPECT_EQ(InView(), fresh[0]);
    EXPECT_EQ(Strip(), (std::vector<std::shared_ptr<Texture>>{fresh[1], fresh[0], fresh[1], fresh[0]}));
    // A further step proves that the gallery is not left locked.
    gallery->Move(1);
    FinishStep();
    EXPECT_EQ(InView(), fresh[1]);
}

TEST_F(SwipeableGalleryTest, ScalableStepFollowsTheGalleryWidthInReferenceUnits) {
    Make(true);
    // Make sets a screen size of its own, so this one has to come after it.
    Screen::SetSize(1920, 2160);
    gallery->SetContent(textures);
    // 1000 / 2160 * 1080 = 500; on a screen 1080 pixels high the step would be the full 1000.
    EXPECT_EQ(gallery->StepWidth(), 500.0f) << "1000 wide over 2160 pixels high, times 1080";
}

TEST_F(SwipeableGalleryTest, ResetSizeRestoresTheAuthoredSizeAndKeepsTheActiveState) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        auto rect = RectTransform::Of(root);
        // Moves the size away from the authored 1000 x 600, so the check fails if ResetSize does
        // nothing.
        rect->SetSizeDelta({300, 200});
        root.SetActive(active);
        gallery->ResetSize();
        EXPECT_EQ(rect->Size(), Vector2(1000, 600));
        // An inactive gallery must get its size back too, without being left switched on.
        EXPECT_EQ(root.ActiveSelf(), active);
    }
}

}  // namespace
