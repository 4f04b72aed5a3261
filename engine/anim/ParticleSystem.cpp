/*
 * Simulates particles on the CPU and draws them as squares. Enabling puts the system on the shared
 * tick list, and the first Tick after that starts it if playOnAwake is set. Each Tick first ages
 * and moves the living particles, then walks the emission cycle and adds new ones through
 * EmitWindow and Emit. Playing and being alive are separate: particles keep flying after Stop, and
 * a system that does not loop counts as playing until its last particle is gone.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/TickList.h"
#include "engine/render/StandIn.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(ParticleBurst, "Engine.ParticleBurst") {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
}

ENGINE_REGISTER(ParticleSystem, "Engine.ParticleSystem") {
    t.Base<Renderer>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("emission", &ParticleSystem::emission);
    t.Field("rate", &ParticleSystem::rate);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("spread", &ParticleSystem::spread);
    t.Field("radius", &ParticleSystem::radius);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("seed", &ParticleSystem::seed);
}

// Zero in random_ means not seeded yet. Both Play and Emit come through here, and the stream runs
// on across later plays, so a new seed has no effect once it has started.
void ParticleSystem::Seed() {
    if (random_ != 0) return;
    random_ = seed != 0 ? seed : InstanceId() * 0x9E3779B97F4A7C15ull;
    // Xorshift never leaves a zero state, so zero must not get through.
    if (random_ == 0) random_ = 0x2545F4914F6CDD1Dull;
}

float ParticleSystem::Next01() {
    // xorshift64*: the system's own stream, so effects never shift the game's random numbers.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    uint64_t r = random_ * 2685821657736338717ull;
    // The top 24 bits over 2^24 fit a float exactly, so the result lies in [0, 1) and never rounds
    // up to 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    awakePending_ = false;
    // Still true while the last particles of a finished cycle fly, so Play does nothing until they
    // die or Stop is called.
    if (playing_) return;
    Seed();
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    playing_ = true;
    cycleDone_ = false;
    time_ = 0;
    owed_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    // A Stop before the first Tick also cancels the pending start.
    awakePending_ = false;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::IsEmitting() const { return playing_ && emission && !cycleDone_; }

// Works without Play. The transform is read once, and particles then live in world space, so they
// do not follow the object.
void ParticleSystem::Emit(int count) {
    Seed();
    Transform tr = transform();
    Vector3 origin = tr.Position();
    Quaternion rotation = tr.Rotation();
    for (int i = 0; i < count; ++i) {
        // What does not fit under the cap is dropped, not emitted later.
        if (static_cast<int>(particles_.size()) >= maxParticles) return;
        // 90 degrees is the object's up: a spread of 60 gives angles from 60 to 120.
        float angle = (90.0f + (Next01() - 0.5f) * spread) * kDeg2Rad;
        Vector3 dir = rotation * Vector3(std::cos(angle), std::sin(angle), 0);
        // The square root spreads the starts evenly over the disc's area; without it they would
        // crowd the centre.
        float r = radius * std::sqrt(Next01());
        float around = Next01() * 2 * kPi;
        Particle p;
        p.position = origin + Vector3(std::cos(around) * r, std::sin(around) * r, 0);
        p.velocity = dir * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitWindow(float from, float to, float delta) {
    // Bursts whose time lies in [from, to) of the cycle.
    for (const auto& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    // At rate 10 and 0.016 s a frame, 0.16 is owed each time; the seventh frame reaches 1.12,
    // emits one and carries 0.12.
    owed_ += rate * delta;
    int whole = static_cast<int>(owed_);
    if (whole > 0) {
        owed_ -= static_cast<float>(whole);
        Emit(whole);
    }
}

void ParticleSystem::Tick(float delta) {
    if (awakePending_) {
        awakePending_ = false;
        if (playOnAwake && !playing_) Play();
    }
    // Age and move what lives, dropping the dead in place.
    size_t kept = 0;
    // kept never passes i, so no unread particle is overwritten, and the survivors stay in order
    // of emission.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += delta;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so this frame's gravity already counts in the move.
        p.velocity.y -= gravity * delta;
        p.position += p.velocity * delta;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // Emission comes after the ageing, so new particles show first at their starting point with
    // age 0.
    if (!playing_) return;
    if (!cycleDone_) {
        // The lower limit keeps a zero duration from making cycles that use up no time.
        float length = std::max(duration, 1e-3f);
        float from = time_;
        float left = delta;
        // A long frame may cross the end of one or more cycles.
        for (int guard = 0; guard < 16 && !cycleDone_; ++guard) {
            // With duration 1, time 0.8 and delta 0.5, the first pass emits for [0.8, 1) and
            // leaves 0.3; the next emits for [0, 0.3). Time beyond 16 passes is dropped.
            float to = from + left;
            if (to < length) {
                if (emission) EmitWindow(from, to, left);
                time_ = to;
                break;
            }
            float part = length - from;
            if (emission) EmitWindow(from, length, part);
            left -= part;
            from = 0;
            time_ = 0;
            if (!loop) {
                time_ = length;
                cycleDone_ = true;
            }
            if (left <= 0) break;
        }
    }
    if (cycleDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnRendererEnable() {
    // Starting waits for the first Tick, so settings made right after enabling still count.
    awakePending_ = true;
    anim_detail::Particles().Add(this);
}

// Only the ticking ends: particles and cycle stay frozen and go on when enabled again.
void ParticleSystem::OnRendererDisable() { anim_detail::Particles().Remove(Id()); }

Bounds ParticleSystem::WorldBounds() const {
    if (particles_.empty()) return {transform().Position(), {}};
    float inf = std::numeric_limits<float>::infinity();
    Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const auto& p : particles_) {
        float h = p.size * 0.5f;
        // The squares are flat, so size widens x and y but not z.
        lo = {std::min(lo.x, p.position.x - h), std::min(lo.y, p.position.y - h), std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x + h), std::max(hi.y, p.position.y + h), std::max(hi.z, p.position.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void ParticleSystem::Draw(Painter& painter) {
    for (const auto& p : particles_) StandIn::DrawSquare(painter, {p.position.x, p.position.y}, p.size, p.color);
}

std::vector<Ref<ParticleSystem>> ParticleSystem::ChildSystems(Transform parent) {
    std::vector<Ref<ParticleSystem>> out;
    if (!parent) return out;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        auto found = parent.GetChild(i).object().GetComponents<ParticleSystem>();
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace engine
