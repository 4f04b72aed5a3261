/*
 * Runs particle systems through whole engine frames and checks how many particles live, where they
 * are and whether the system is playing. The tests share a helper that makes a plain burst system,
 * then adjust its public fields before the first frame. Times are counted in frames of 1/60 s, and
 * most expected counts are multiples of the burst of 30.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // A burst of 30 at the start of a 1 s cycle, living 0.5 s; no steady rate.
    Ref<ParticleSystem> Burst(const char* name = "puff", Transform parent = {}) {
        // An empty parent gives a root object. Playback begins with the first frame and not with
        // AddComponent, so callers can still change fields, even playOnAwake, on the returned
        // system.
        Object o = parent ? Object::Create(name, parent) : Object::Create(name);
        auto p = o.AddComponent<ParticleSystem>();
        p->rate = 0;
        p->bursts = {{0, 30}};
        p->startLifetime = 0.5f;
        p->loop = false;
        return p;
    }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAndParticlesDieAfterTheirLifetime) {
    auto p = Burst();
    p->transform().SetPosition({3, 4, 0});
    p->startColor = {1, 0, 0, 1};
    p->startSize = 0.2f;
    Engine::Frame();  // plays on awake; the burst at 0 leaves in the first frame
    ASSERT_EQ(p->Particles().size(), 30u);
    for (const auto& particle : p->Particles()) {
        EXPECT_NEAR(particle.position.x, 3, 0.1f);
        EXPECT_NEAR(particle.position.y, 4, 0.1f);
        EXPECT_EQ(particle.color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(particle.size, 0.2f);
    }
    Engine::RunFrames(26);  // about 0.45 s old
    EXPECT_EQ(p->Particles().size(), 30u);
    EXPECT_TRUE(p->IsPlaying());
    Engine::RunFrames(6);  // past 0.5 s
    EXPECT_TRUE(p->Particles().empty());
    // 63 frames have run by now, or 1.05 s.
    Engine::RunFrames(30);  // the 1 s cycle is over and nothing lives: it stops
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingBurstRepeatsEachCycleAndRateFillsIn) {
    auto p = Burst();
    p->loop = true;
    p->duration = 0.5f;
    // Longer than the test runs, so no particle dies and the live count equals the number emitted.
    // The raised maximum keeps the cap out of the result.
    p->startLifetime = 10;
    p->maxParticles = 1000;
    // The first frame handles time 0, so it takes the 61st to handle 1.0 s and emit the third
    // burst: 3 * 30 = 90.
    Engine::RunFrames(61);  // cycles start at 0, 0.5 and 1.0 s
    EXPECT_EQ(p->Particles().size(), 90u);

    auto steady = Burst("steady");
    steady->bursts.clear();
    steady->rate = 30;
    steady->startLifetime = 10;
    steady->loop = true;
    Engine::RunFrames(60);
    // A rate of 30 a second over 60 frames; the tolerance allows for a fraction of a particle
    // carried at either end.
    EXPECT_NEAR(static_cast<double>(steady->Particles().size()), 30, 1);
}

TEST_F(ParticleSystemTest, StopClearAndEmission) {
    auto p = Burst();
    p->loop = true;
    p->startLifetime = 10;
    Engine::Frame();
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->Particles().size(), 30u);  // stopping lets them live out
    // Longer than the 1 s cycle, so a system that was still running would have emitted a second
    // burst.
    Engine::RunFrames(70);
    EXPECT_EQ(p->Particles().size(), 30u) << "no new cycle while stopped";
    p->Stop(true);
    EXPECT_TRUE(p->Particles().empty());

    // With emission off the system keeps playing and its cycles go on, but nothing is emitted.
    p->emission = false;
    p->Play();
    Engine::RunFrames(70);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->Particles().empty());
    p->emission = true;
    // 60 frames are exactly one cycle, so they hold one cycle start wherever the system stands in
    // its cycle: 30 particles and not 60.
    Engine::RunFrames(60);  // the next cycle's burst
    EXPECT_EQ(p->Particles().size(), 30u);
    p->Clear();
    EXPECT_TRUE(p->Particles().empty());
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    auto p = Burst();
    p->startSpeed = 0;
    p->gravity = 10;
    // The first frame only emits. Velocity is updated before position, so y = -10 * (1 + 2 + ... +
    // 24) / 3600 = -0.833. The closed formula would give -0.8, which is outside the tolerance
    // below.
    Engine::RunFrames(25);  // 24 steps of falling: v = -4, y = -0.83
    ASSERT_FALSE(p->Particles().empty());
    EXPECT_NEAR(p->Particles().front().velocity.y, -4, 0.01f);
    EXPECT_NEAR(p->Particles().front().position.y, -0.833f, 0.01f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
    auto p = Burst();
    p->playOnAwake = false;
    Engine::RunFrames(5);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->Particles().empty());
    p->Play();
    Engine::Frame();
    EXPECT_EQ(p->Particles().size(), 30u);
}

TEST_F(ParticleSystemTest, ChildSystemsAreThoseOfDirectChildrenInOrder) {
    Object group = Object::Create("left");
    auto a = Burst("a", group.transform());
    // A direct child without a particle system: it is left out of the result, and its own children
    // are not searched.
    Object plain = Object::Create("plain", group.transform());
    auto b = Burst("b", group.transform());
    Burst("deep", plain.transform());  // a grandchild: not found
    auto found = ParticleSystem::ChildSystems(group.transform());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    // An empty transform gives an empty list.
    EXPECT_TRUE(ParticleSystem::ChildSystems({}).empty());
}

}  // namespace
