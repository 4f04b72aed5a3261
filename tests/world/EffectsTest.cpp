/*
 * Checks effects that run over time: awaited skeleton animations, the placing of fireworks and the
 * switch between two mixer snapshots. The animation tests wrap a task with Watch, which starts it
 * and hands back a state to poll while the engine is stepped. Expected times follow from the 0.6 s
 * length of the one animation used.
 */
#include <memory>

#include "RoomFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioMixer.h"
#include "world/AnimationAwaitables.h"
#include "world/FireworksParticles.h"
#include "world/SoundSwitcher.h"

using namespace engine;

namespace {

class EffectsTest : public RoomTest {
protected:
    // A skeleton whose one animation, "animation", lasts 0.6 s.
    Ref<Skeleton> Puff() {
        auto skeleton = Object::Create("puff").AddComponent<Skeleton>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the skeleton.
        EXPECT_TRUE(skeleton->SetData("skeletons/poof_effect.json"));
        return skeleton;
    }
    enum class State { Running, Done, Canceled };
    // Runs a task to its end, noting how it ended.
    std::shared_ptr<State> Watch(Task<> task) {
        // Shared between the test and the running coroutine, so the state stays valid whichever of
        // them ends first.
        auto state = std::make_shared<State>(State::Running);
        Forget(Observe(std::move(task), state));
        return state;
    }
    // Both parameters are taken by value and thus live in the coroutine's own frame after Watch
    // has returned. An exception other than OperationCanceled is not caught here and leaves the
    // state at Running.
    static Task<> Observe(Task<> task, std::shared_ptr<State> state) {
        try {
            co_await task;
            *state = State::Done;
        } catch (const OperationCanceled&) {
            *state = State::Canceled;
        }
    }
};

TEST_F(EffectsTest, AwaitingAnAnimationEndsWithItAndNeverHangs) {
    LoadRoom();
    auto thrice = Watch(world::Extensions::PlayAnimationAsync(Puff(), "animation", 0, 3));
    H().StepSeconds(1.5f);
    // Three rounds take 3 * 0.6 = 1.8 s: still running at 1.5 s, done at 2 s.
    EXPECT_EQ(*thrice, State::Running);
    H().StepSeconds(0.5f);
    EXPECT_EQ(*thrice, State::Done);

    auto none = Watch(world::Extensions::PlayAnimationAsync(Puff(), "animation", 0, 0));
    // Zero rounds finish at once, without a single frame step.
    EXPECT_EQ(*none, State::Done);
    auto unknown = Watch(world::Extensions::PlayAnimationAsync(Puff(), "no such animation", 0, false));
    H().Step(3);
    // An unknown name ends the wait normally, neither as a cancellation nor as an endless wait.
    EXPECT_EQ(*unknown, State::Done);

    auto doomed = Puff();
    auto gone = Watch(world::Extensions::PlayAnimationAsync(doomed, "animation", 0, true));
    Object::Destroy(doomed->object());
    H().Step(3);
    // Losing the skeleton counts as a normal end too, so code that awaits it carries on without an
    // exception.
    EXPECT_EQ(*gone, State::Done);

    auto skeleton = Puff();
    auto interrupted = Watch(world::Extensions::PlayAnimationAsync(skeleton, "animation", 2, false));
    // Gets the first animation under way before another takes its place.
    H().Step();
    skeleton->SetAnimation(2, "animation", true);
    H().Step(2);
    // Replacing the animation at the same index, 2, is the case reported as a cancellation.
    EXPECT_EQ(*interrupted, State::Canceled);
}

// Completed during the begin animation: the begin plays out, then the end follows at once.
TEST_F(EffectsTest, TheBeginLoopEndRoutineEndsAfterItsCompletionSource) {
    LoadRoom();
    auto skeleton = Puff();
    world::AnimData data;
    data._animation = skeleton;
    // With one animation in all three roles, elapsed time tells how many parts were played.
    data._tapAnimBegin = data._tapAnimLoop = data._tapAnimEnd = "animation";
    TaskCompletionSource<> finished;
    auto routine = Watch(world::Extensions::PlayLoopAnimationAsync(data, finished, 1, nullptr));
    H().StepSeconds(0.2f);
    finished.TrySetResult();
    H().StepSeconds(0.5f);
    // At 0.7 s the begin part (0 to 0.6 s) is over and the end part is playing, so index 1 is
    // still occupied.
    EXPECT_EQ(*routine, State::Running);
    EXPECT_TRUE(skeleton->Current(1).IsValid());
    H().StepSeconds(0.7f);
    // Begin and end take 1.2 s together. One round of the loop would make it 1.8 s, and the
    // routine would still be running at 1.4 s.
    EXPECT_EQ(*routine, State::Done);
}

TEST_F(EffectsTest, FireworksStandAQuarterOfTheScreenIn) {
    struct Case {
        int width;  // pixels at a height of 1080: 100 a world unit
        float x;
    };
    LoadRoom();
    // The expected x is a quarter of the width less 1: 2340 pixels are 23.4 units, and 5.85 - 1 =
    // 4.85. For 400 pixels that would be 0, and 3 is expected instead.
    for (const Case c : {Case{800, 1}, Case{400, 3}, Case{2340, 4.85f}}) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, 1080);
        Object root = Object::Create("fireworks");
        Object left = Object::Create("left", root.transform());
        Object right = Object::Create("right", root.transform());
        left.transform().SetLocalPosition({0, 2, 5});
        auto fireworks = root.AddComponent<world::FireworksParticles>();
        fireworks->_leftpart = left.transform();
        fireworks->_rightPart = right.transform();
        H().Step();
        fireworks->Play();
        EXPECT_NEAR(left.transform().LocalPosition().x, -c.x, 1e-4f);
        EXPECT_NEAR(right.transform().LocalPosition().x, c.x, 1e-4f);
        // Play sets x on both sides and resets z from 5 to 0, but keeps the height.
        EXPECT_EQ(left.transform().LocalPosition().y, 2);
        EXPECT_EQ(left.transform().LocalPosition().z, 0);
    }
}

// The street snapshot follows the room's crossing to x 21 or more, the room's the way back.
TEST_F(EffectsTest, TheSoundSwitcherFollowsTheStreetLine) {
    LoadRoom(80, {20, 0, 0});
    auto switcher = Object::Create("switcher").AddComponent<world::SoundSwitcher>();
    switcher->_level = Room()->transform();
    switcher->_street = AssetRef<AudioMixerSnapshot>("audio/mixers/main#Street");
    switcher->_room = AssetRef<AudioMixerSnapshot>("audio/mixers/main#Room");
    auto mixer = AudioMixer::Load("mixers/main");
    ASSERT_TRUE(mixer);
    auto music = mixer->FindGroup("Music");
    // More than a second is allowed for the change between snapshots to finish, as the level is
    // checked to 0.01 dB.
    H().StepSeconds(1.2f);
    EXPECT_TRUE(switcher->IsStreet());
    // With the room at x 20 the Music group settles at -6 dB; at x 22 it settles at -10 dB.
    EXPECT_NEAR(mixer->GroupDecibels(music), -6, 0.01f);
    Room()->transform().SetPosition({22, 0, 0});
    H().StepSeconds(1.2f);
    EXPECT_FALSE(switcher->IsStreet());
    EXPECT_NEAR(mixer->GroupDecibels(music), -10, 0.01f);
    Room()->transform().SetPosition({20, 0, 0});
    H().StepSeconds(1.2f);
    EXPECT_TRUE(switcher->IsStreet());
    EXPECT_NEAR(mixer->GroupDecibels(music), -6, 0.01f);
}

}  // namespace
