/*
 * Checks a switch that toggles its button at once and slides a knob to the mirrored side over 0.2
 * seconds. The fixture places the knob at x = 30 under a track that carries both the button and
 * the switcher, so a full slide ends at -30. The tests sample the knob between frames, once for an
 * undisturbed slide and once for a second switch that interrupts the first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "toolkit/ui/StateButton.h"
#include "toolkit/ui/Switcher.h"

using engine::Engine;

namespace {

class SwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        auto canvas = engine::Object::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto track = engine::Object::Create("Track", canvas.transform());
        track.AddComponent<engine::RectTransform>();
        track.AddComponent<engine::UiImage>();
        button_ = track.AddComponent<toolkit::StateButton>();
        switcher_ = track.AddComponent<toolkit::Switcher>();
        auto knob = engine::Object::Create("Knob", track.transform());
        knob_ = knob.AddComponent<engine::RectTransform>();
        knob_->SetAnchoredPosition({30, 0});
        switcher_->_slider = knob_;
        Engine::Frame();
    }
    void TearDown() override { Engine::Reset(); }

    float KnobX() const { return knob_->AnchoredPosition().x; }

    engine::Ref<toolkit::StateButton> button_;
    engine::Ref<toolkit::Switcher> switcher_;
    engine::Ref<engine::RectTransform> knob_;
};

TEST_F(SwitcherTest, TogglesTheButtonAndSlidesTheKnobToTheOtherSideInAFifthOfASecond) {
    switcher_->ChangeState();
    EXPECT_TRUE(button_->IsPressedState());
    Engine::RunSeconds(0.1f);
    EXPECT_LT(KnobX(), 30);
    EXPECT_GT(KnobX(), -30);
    // Brings the total to 0.22 s, just past the end of the slide, so the knob must stand exactly
    // on its target.
    Engine::RunSeconds(0.12f);
    EXPECT_FLOAT_EQ(KnobX(), -30);
}

TEST_F(SwitcherTest, ARapidSecondSwitchTakesTheKnobOverFromWhereItIs) {
    switcher_->ChangeState();
    Engine::RunSeconds(0.1f);
    // The second slide aims at the mirror of this value, not at the original 30: taken over at
    // -10, the knob would end at 10.
    float midway = KnobX();
    ASSERT_LT(midway, 30);
    ASSERT_GT(midway, -30);

    switcher_->ChangeState();
    EXPECT_FALSE(button_->IsPressedState());
    EXPECT_EQ(engine::Tweens::ActiveCount(), 1) << "the first slide no longer runs";

    // The knob heads straight back to the mirror of where it was taken over.
    float previous = KnobX();
    // The knob may only move to the right from here. A first slide still running would pull it
    // left in some frame, and the small margin absorbs rounding.
    for (int frame = 0; frame < 20; ++frame) {
        Engine::Frame();
        EXPECT_GE(KnobX(), previous - 1e-4f) << "frame " << frame;
        previous = KnobX();
    }
    EXPECT_FLOAT_EQ(KnobX(), -midway);
    // Waits well past both slides to show that nothing left over moves the knob again.
    Engine::RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(KnobX(), -midway);
}

}  // namespace
