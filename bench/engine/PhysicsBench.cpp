/*
 * Measures what the engine's physics step costs compared with bare Box2D, and how long it takes to
 * pick colliders at a point. OurRoom and BareRoom build the same layout from shared position
 * functions and constants, so a change to those alters both sides alike. Each offers Step and
 * Replace, which is all the stepping benchmarks use. The picking benchmarks add a stack of ten
 * colliders to OurRoom and let it run for a while before timing.
 */
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

// A room: 10 floor bands, 50 static triggers (cells, characters) and 200 items thrown in
// from above, which fall, land on the bands and pile up. Every 100 steps (2 s) the items are
// thrown in again, so the step always has bodies in flight, landing and resting.
constexpr int kBands = 10;
constexpr int kTriggers = 50;
constexpr int kItems = 200;
constexpr int kReplaceEvery = 100;
constexpr float kStep = 0.02f;

// Bands are 4 units wide and 4 apart, so they cover x from -20 to 20 without a gap, at three
// alternating heights. Band 4 sits at (-2, -4.5).
Vector2 BandPos(int i) { return {-18.0f + 4.0f * static_cast<float>(i), -4.0f - 0.5f * static_cast<float>(i % 3)}; }
// The 0.78 spacing is wider than a trigger's 0.7, so triggers do not overlap one another. Trigger
// 7 sits at (-13.54, -0.6).
Vector2 TriggerPos(int i) {
    return {-19.0f + 0.78f * static_cast<float>(i), -3.0f + 1.2f * static_cast<float>(i % 5)};
}
// Five rows of 40, the row coming from the integer division i / 40. Item 45 starts at (-14.6,
// 1.9). Both spacings exceed the item size of 0.6, so a fresh throw begins with no two items
// overlapping.
Vector2 ItemPos(int i) { return {-19.5f + 0.98f * static_cast<float>(i % 40), 1.0f + 0.9f * static_cast<float>(i / 40)}; }
constexpr float kItemSize = 0.6f;
constexpr float kGravityScale = 6.0f;

// Adds up the five callbacks it overrides in a single number. It sits on the triggers and the
// items but not on the bands, and the sum over all of them becomes events_per_step.
class Counter : public Component, public ContactListener {
public:
    int events = 0;
    void OnTriggerEnter(const Contact&) override { ++events; }
    void OnTriggerStay(const Contact&) override { ++events; }
    void OnTriggerExit(const Contact&) override { ++events; }
    void OnCollisionEnter(const Collision&) override { ++events; }
    void OnCollisionExit(const Collision&) override { ++events; }
};

// The room lives in the engine's global state, which both the constructor and the destructor
// reset. Two of these alive at once would wipe each other out. items and bodies run in parallel:
// index i is the same item in both.
struct OurRoom {
    std::vector<Object> items;
    std::vector<Ref<Body>> bodies;

    OurRoom() {
        Engine::Reset();
        Object root = Object::Create("Room");
        for (int i = 0; i < kBands; ++i) {
            Object band = Object::Create("FloorBand", root.transform());
            band.transform().SetPosition(BandPos(i));
            // Sizes here are full widths and heights; BareRoom passes halves, so 4 x 0.5 here is 2
            // and 0.25 there.
            band.AddComponent<BoxCollider>()->SetSize({4.0f, 0.5f});
        }
        for (int i = 0; i < kTriggers; ++i) {
            Object cell = Object::Create("Cell", root.transform());
            cell.transform().SetPosition(TriggerPos(i));
            auto box = cell.AddComponent<BoxCollider>();
            box->SetSize({0.7f, 1.0f});
            box->SetTrigger(true);
            cell.AddComponent<Counter>();
        }
        for (int i = 0; i < kItems; ++i) {
            Object item = Object::Create("Item", root.transform());
            item.transform().SetPosition(ItemPos(i));
            auto body = item.AddComponent<Body>();
            body->SetGravityScale(kGravityScale);
            body->SetFreezeRotation(true);
            body->SetContinuous(true);
            item.AddComponent<BoxCollider>()->SetSize({kItemSize, kItemSize});
            item.AddComponent<Counter>();
            items.push_back(item);
            bodies.push_back(body);
        }
        Physics::SyncTransforms();
    }
    ~OurRoom() { Engine::Reset(); }

    void Replace() {
        for (int i = 0; i < kItems; ++i) {
            items[static_cast<size_t>(i)].transform().SetPosition(ItemPos(i));
            // Without this an item would start its new throw with the speed of its last fall.
            // Rotation needs no reset, since it is frozen.
            bodies[static_cast<size_t>(i)]->SetVelocity({0.0f, 0.0f});
        }
    }
    void Step() { Physics::Step(kStep); }
};

// The same bodies straight in Box2D: what our step is measured against.
struct BareRoom {
    // The world owns its bodies and frees them when it is destroyed, so the raw pointers in items
    // are never deleted by hand and are good only as long as this room.
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> items;

    BareRoom() {
        for (int i = 0; i < kBands; ++i) Static(BandPos(i), 2.0f, 0.25f, false);
        for (int i = 0; i < kTriggers; ++i) Static(TriggerPos(i), 0.35f, 0.5f, true);
        for (int i = 0; i < kItems; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(ItemPos(i).x, ItemPos(i).y);
            def.fixedRotation = true;
            // Asks Box2D for continuous collision against other moving bodies too, to match
            // SetContinuous(true) in OurRoom.
            def.bullet = true;
            def.gravityScale = kGravityScale;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(kItemSize * 0.5f, kItemSize * 0.5f);
            b2FixtureDef fd;
            // CreateFixture copies the shape, so pointing at a local box is fine.
            fd.shape = &box;
            fd.density = 1.0f;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            // Density 1 over a 0.6 x 0.6 box would give a mass of 0.36. The computed data is read
            // first so that the centre is kept, and only the mass is replaced by 1.
            b2MassData md;
            body->GetMassData(&md);
            md.mass = 1.0f;
            body->SetMassData(&md);
            items.push_back(body);
        }
    }
    // Adds one fixed box; hx and hy are half sizes. A b2BodyDef is static unless told otherwise,
    // so no type is set. A sensor reports overlaps but pushes nothing away.
    void Static(Vector2 at, float hx, float hy, bool sensor) {
        b2BodyDef def;
        def.position.Set(at.x, at.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        fd.isSensor = sensor;
        body->CreateFixture(&fd);
    }
    void Replace() {
        for (int i = 0; i < kItems; ++i) {
            b2Body* b = items[static_cast<size_t>(i)];
            b->SetTransform(b2Vec2(ItemPos(i).x, ItemPos(i).y), 0.0f);
            b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            // Neither moving a body nor giving it zero velocity wakes it in Box2D. An item that
            // had fallen asleep on the pile would otherwise hang in the air at its new place.
            b->SetAwake(true);
        }
    }
    // 8 velocity and 3 position iterations for each step; changing them shifts the baseline that
    // the ratio rests on.
    void Step() { world.Step(kStep, 8, 3); }
};

// Works with any type that has Replace() and Step(). n is raised before the test, so the first new
// throw comes just before step 100, and the timer is paused so that only stepping counts.
template <typename Room>
void RunSteps(benchmark::State& state, Room& room) {
    int n = 0;
    for (auto _ : state) {
        if (++n % kReplaceEvery == 0) {
            state.PauseTiming();
            room.Replace();
            state.ResumeTiming();
        }
        room.Step();
    }
}

void BM_BareBox2DStep(benchmark::State& state) {
    BareRoom room;
    RunSteps(state, room);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    OurRoom room;
    RunSteps(state, room);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn through the same throws, timed apart: the ratio is the figure.
void BM_PhysicsStepVersusBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BareRoom bare;
    OurRoom ours;
    double bareSeconds = 0, ourSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        if (++n % kReplaceEvery == 0) {
            bare.Replace();
            ours.Replace();
        }
        // The three clock readings leave the throws out of both sums. The time the library itself
        // reports covers both rooms and the throws, so the counters below are the ones to read.
        auto t0 = Clock::now();
        bare.Step();
        auto t1 = Clock::now();
        ours.Step();
        auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        ourSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double steps = static_cast<double>(state.iterations());
    // Total seconds over steps, turned into microseconds: 0.9 s over 3,000 steps would read as
    // 300.
    state.counters["bare_us"] = bareSeconds / steps * 1e6;
    state.counters["ours_us"] = ourSeconds / steps * 1e6;
    state.counters["ratio"] = ourSeconds / bareSeconds;
    int events = 0;
    for (auto& c : Object::FindAll<Counter>()) events += c->events;
    state.counters["events_per_step"] = events / steps;
}
// The fixed 3,000 steps make 60 simulated seconds and 30 repeat throws, so every run averages over
// the same mix of falling, landing and resting.
BENCHMARK(BM_PhysicsStepVersusBare)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A finger on a spot where ten colliders overlap, inside the busy room.
void BM_PointPickOfTen(benchmark::State& state) {
    OurRoom room;
    // The centres run from x = 5.00 to 5.45, close enough for the point at 5.3 to lie in all ten.
    // Half are triggers and half solid, so the pick has to return both kinds.
    for (int i = 0; i < 10; ++i) {
        Object o = Object::Create("Stack");
        o.transform().SetPosition({5.0f + 0.05f * static_cast<float>(i), 3.0f});
        auto box = o.AddComponent<BoxCollider>();
        box->SetTrigger(i % 2 == 0);
    }
    // One simulated second, enough for the thrown items to fall away from the height of the stack.
    for (int i = 0; i < 50; ++i) room.Step();
    std::array<Ref<Collider>, 10> buffer;
    int hits = 0;
    for (auto _ : state) {
        hits = Physics::OverlapPoint({5.3f, 3.0f}, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Guards the figure: with another count the loop would have timed a different job from the one
    // in the name.
    if (hits != 10) state.SkipWithError("expected 10 hits");
}
BENCHMARK(BM_PointPickOfTen)->Unit(benchmark::kNanosecond);

// Picks at the same spot with a ray of zero direction, for comparison with OverlapPoint. Here all
// ten colliders are solid.
void BM_PointPickAsZeroRay(benchmark::State& state) {
    OurRoom room;
    for (int i = 0; i < 10; ++i) {
        Object o = Object::Create("Stack");
        o.transform().SetPosition({5.0f + 0.05f * static_cast<float>(i), 3.0f});
        o.AddComponent<BoxCollider>();
    }
    for (int i = 0; i < 50; ++i) room.Step();
    std::array<RaycastHit, 10> buffer;
    for (auto _ : state) {
        int hits = Physics::Raycast({5.3f, 3.0f}, {0.0f, 0.0f}, buffer);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PointPickAsZeroRay)->Unit(benchmark::kNanosecond);

}  // namespace
