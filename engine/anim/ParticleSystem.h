#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"

namespace engine {

// One live particle, in world space. Its system draws each as a small square.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 0;
    float age = 0;
    float lifetime = 0;
};

struct ParticleBurst {
    ENGINE_REFLECT(ParticleBurst);
    float time = 0;  // from the start of each cycle
    int count = 0;
};

// A simple CPU emitter: particles leave the object at a rate and in bursts, fly at a speed
// under gravity and die after their lifetime. Advanced every frame (scaled time). The settings
// may change at any time; they apply to particles emitted afterwards. It is its own renderer:
// the particles draw as flat squares at its sorting order (SetSortingOrder), in one place in the
// draw list.
class ParticleSystem : public Renderer {
    ENGINE_REFLECT(ParticleSystem);

public:
    float duration = 1;   // of one emission cycle
    bool loop = true;     // cycles again at the end of each; otherwise emission stops
    bool playOnAwake = true;  // plays on the first frame after it is enabled
    bool emission = true;     // rate and bursts emit only while on
    Color startColor;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.1f;
    float gravity = 0;  // downward acceleration, units per second squared
    float rate = 10;    // particles per second
    std::vector<ParticleBurst> bursts;
    float spread = 360;  // degrees of the emission cone around the object's up
    float radius = 0;    // particles start at random this far around the object
    int maxParticles = 500;
    std::string texture;  // what the renderer draws with, when it has it
    uint64_t seed = 0;    // 0: from the instance id; read when the system first plays

    // Starts a cycle from its beginning; nothing while already playing.
    void Play();
    // Stops emitting; living particles fly out their lifetimes unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }  // until stopped, or a last cycle ends with no particle left
    bool IsEmitting() const;
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float Time() const { return time_; }  // within the cycle
    const std::vector<Particle>& Particles() const { return particles_; }

    // The systems on the direct children of parent, in child order.
    static std::vector<Ref<ParticleSystem>> ChildSystems(Transform parent);

    void Tick(float delta);

    // Around the living particles; the object's position with no extent when there are none.
    Bounds WorldBounds() const override;
    void Draw(Painter& painter) override;

protected:
    void OnRendererEnable() override;
    void OnRendererDisable() override;

private:
    void Seed();
    float Next01();
    void EmitWindow(float from, float to, float delta);

    std::vector<Particle> particles_;
    uint64_t random_ = 0;
    float time_ = 0;
    float owed_ = 0;  // fractional particles carried between frames
    bool playing_ = false;
    bool cycleDone_ = false;
    bool awakePending_ = false;
};

}  // namespace engine
