#pragma once
#include <string>

#include "engine/core/Math.h"

namespace soak {

// What a part of the soak needs from the driver: its seeded randomness, its fingers and its frames.
class SoakInput {
public:
    virtual ~SoakInput() = default;
    virtual int Int(int lo, int hi) = 0;
    virtual float Float(float lo, float hi) = 0;
    bool Chance(float p) { return Float(0, 1) < p; }
    virtual void Down(int finger, engine::Vector2 at) = 0;
    virtual void Move(int finger, engine::Vector2 at) = 0;
    virtual void Up(int finger, engine::Vector2 at) = 0;
    virtual void Frame() = 0;
    virtual void Frames(int n) = 0;
    virtual void Trace(const std::string& line) = 0;
    // The run failed or its events are used up: a gesture stops early.
    virtual bool Done() const = 0;
};

}  // namespace soak
