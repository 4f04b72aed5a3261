/*
 * Checks that PlayableSkeleton loops an idle animation, plays its action and a sound on a tap,
 * ignores taps while the action runs and then goes back to idle. SetUp builds an object with a
 * skeleton, a sound player and the component under test; the tests then send clicks directly and
 * read animation track 0 and the audio play log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Skeleton.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Assets.h"
#include "engine/ui/PointerEvent.h"
#include "toolkit/animated/PlayableSkeleton.h"
#include "toolkit/ui/SoundPlayer.h"
#include "toolkit/ui/UIKitSounds.h"

using engine::Engine;
using toolkit::Engine::PlayableSkeleton;

namespace {

class PlayableSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        engine::Assets::Add<engine::AudioClip>("test/click", engine::AudioClip::Tone("click", 0.1f));
        auto object = engine::Object::Create("Toy");
        skeleton_ = object.AddComponent<engine::Skeleton>();
        ASSERT_TRUE(skeleton_->SetData("skeletons/character.json"));
        auto sounds = std::make_shared<toolkit::UIKitSounds>();
        sounds->SetSoundClick(engine::AssetRef<engine::AudioClip>("test/click"));
        object.AddComponent<toolkit::SoundPlayer>()->_uiSounds = sounds;
        toy_ = object.AddComponent<PlayableSkeleton>();
        toy_->_idleKey = "idle-1";
        toy_->_actionKey = "hi-1";  // 1.6 s
        toy_->_soundTap = engine::AssetRef<engine::AudioClip>("test/click");
        // The keys and the sound are set before this frame, so each test begins with the component
        // already running on them.
        Engine::Frame();
        // Empties the log so that Clicks counts only what the test itself sets off.
        engine::Audio::ClearPlayLog();
    }
    void TearDown() override { Engine::Reset(); }

    std::string Playing() const { return skeleton_->Current(0).AnimationName(); }
    static size_t Clicks() { return engine::Audio::PlayLog().size(); }

    engine::Ref<engine::Skeleton> skeleton_;
    engine::Ref<PlayableSkeleton> toy_;
};

TEST_F(PlayableSkeletonTest, IdlesThenPlaysItsActionOncePerTapAndIgnoresTapsMeanwhile) {
    // SetUp adds no collider explicitly; one must have come with the components it added.
    auto collider = toy_->GetComponent<engine::Collider>();
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->IsTrigger());
    EXPECT_EQ(Playing(), "idle-1");
    EXPECT_TRUE(skeleton_->Current(0).Loop());

    engine::PointerEvent tap;
    toy_->OnPointerClick(tap);
    EXPECT_TRUE(toy_->IsPlaying());
    EXPECT_EQ(Clicks(), 1u);
    // Half of the 1.6 s action has passed, so the second tap falls inside it and must add no log
    // entry.
    Engine::RunSeconds(0.8f);
    EXPECT_EQ(Playing(), "hi-1");
    toy_->OnPointerClick(tap);
    EXPECT_EQ(Clicks(), 1u) << "a tap during the action plays no sound";

    // 0.8 + 0.9 = 1.7 s since the tap, just past the end of the action.
    Engine::RunSeconds(0.9f);
    EXPECT_FALSE(toy_->IsPlaying());
    EXPECT_EQ(Playing(), "idle-1");
    Engine::RunSeconds(0.5f);
    toy_->OnPointerClick(tap);
    EXPECT_EQ(Playing(), "hi-1");
}

TEST_F(PlayableSkeletonTest, AnEmptyIdleKeyRestsOnTheEmptyAnimation) {
    toy_->_idleKey = "";
    toy_->_soundTap = {};
    engine::PointerEvent tap;
    toy_->OnPointerClick(tap);
    EXPECT_EQ(Clicks(), 0u) << "no tap sound set";
    // Longer than the 1.6 s action, so the return to rest has already taken place.
    Engine::RunSeconds(1.8f);
    // Either an empty animation or no entry at all on the track counts as rest.
    EXPECT_TRUE(skeleton_->Current(0).IsEmptyAnimation() || !skeleton_->Current(0));
    EXPECT_FALSE(toy_->IsPlaying());
}

}  // namespace
