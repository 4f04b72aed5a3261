/*
 * Checks that Preloader fades in, spins its circle and hides itself ten seconds after the latest
 * Show, and that Show and Hide cancel what an earlier call left pending. SetUp builds a canvas
 * with the preloader and a circle child, both with images, and leaves the object inactive. Tests
 * follow the active flag, image alpha and circle angle over engine time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "toolkit/animated/Preloader.h"

using engine::Engine;

namespace {

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        auto canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        object_ = engine::Object::Create("Preloader", canvas.transform());
        object_.AddComponent<engine::RectTransform>();
        image_ = object_.AddComponent<engine::UiImage>();
        auto circle = engine::Object::Create("Circle", object_.transform());
        circle.AddComponent<engine::RectTransform>();
        circleImage_ = circle.AddComponent<engine::UiImage>();
        preloader_ = object_.AddComponent<toolkit::Preloader>();
        preloader_->_circle = circle.transform();
        object_.SetActive(false);
        Engine::Frame();
    }
    void TearDown() override { Engine::Reset(); }

    // Takes an absolute time and runs only the difference, so checkpoints stay tied to the start
    // however much a test ran before. t must not lie in the past.
    static void RunTo(float t) { Engine::RunSeconds(t - engine::Time::SinceStart()); }
    float Angle() const { return preloader_->_circle.LocalEulerAngles().z; }

    engine::Object object_;
    engine::Ref<engine::UiImage> image_, circleImage_;
    engine::Ref<toolkit::Preloader> preloader_;
};

TEST_F(PreloaderTest, ShowsSpinningAndHidesItselfAfterTenSeconds) {
    float start = engine::Time::SinceStart();
    preloader_->Show();
    EXPECT_TRUE(object_.ActiveSelf());
    EXPECT_FLOAT_EQ(image_->GetColor().a, 1);
    EXPECT_FLOAT_EQ(circleImage_->GetColor().a, 1);
    float before = Angle();
    Engine::RunSeconds(0.25f);
    EXPECT_NE(Angle(), before) << "spinning";

    RunTo(start + 9.9f);
    EXPECT_TRUE(object_.ActiveSelf());
    // The timer fires at 10 s, and the extra 0.4 s leaves room for the fade out that comes before
    // deactivation.
    RunTo(start + 10.4f);
    EXPECT_FALSE(object_.ActiveSelf());
    EXPECT_FLOAT_EQ(image_->GetColor().a, 0);
}

TEST_F(PreloaderTest, ANewShowOrHideCancelsThePendingAutomaticHide) {
    float start = engine::Time::SinceStart();
    preloader_->Show();
    RunTo(start + 2);
    preloader_->Hide();
    RunTo(start + 2.5f);
    EXPECT_FALSE(object_.ActiveSelf());
    float stopped = Angle();
    Engine::RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(Angle(), stopped) << "the rotation ends with the hide";

    RunTo(start + 5);
    preloader_->Show();
    // The show at 0 s would have hidden the object at 10 s, so being active at 10.5 s proves that
    // timer is gone. The show at 5 s is due at 15 s, hence the checks at 14.9 and 15.4.
    RunTo(start + 10.5f);
    EXPECT_TRUE(object_.ActiveSelf()) << "the first show's timer no longer applies";
    RunTo(start + 14.9f);
    EXPECT_TRUE(object_.ActiveSelf());
    RunTo(start + 15.4f);
    EXPECT_FALSE(object_.ActiveSelf()) << "hidden by the timer of the show at 5 s";

    // A show over a show: only the later one's timer counts.
    start = engine::Time::SinceStart();
    // Unlike the first part, no Hide comes between the two shows, so Show itself has to cancel the
    // older timer.
    preloader_->Show();
    RunTo(start + 5);
    preloader_->Show();
    RunTo(start + 10.5f);
    EXPECT_TRUE(object_.ActiveSelf());
    RunTo(start + 15.4f);
    EXPECT_FALSE(object_.ActiveSelf());
}

TEST_F(PreloaderTest, AShowDuringTheFadeOutStaysShown) {
    preloader_->Show();
    Engine::RunSeconds(1);
    preloader_->Hide();
    Engine::RunSeconds(0.1f);
    preloader_->Show();
    // Far longer than the fade, so a deactivation left over from the interrupted hide would have
    // happened by now.
    Engine::RunSeconds(1);
    EXPECT_TRUE(object_.ActiveSelf());
    EXPECT_FLOAT_EQ(image_->GetColor().a, 1);
    EXPECT_FLOAT_EQ(circleImage_->GetColor().a, 1);
}

TEST_F(PreloaderTest, HideOfAnInactivePreloaderDoesNothing) {
    preloader_->Hide();
    Engine::RunSeconds(0.5f);
    EXPECT_FALSE(object_.ActiveSelf());
    // Alpha is still 1, so no fade was started either.
    EXPECT_FLOAT_EQ(image_->GetColor().a, 1);
}

}  // namespace
