#pragma once

namespace world {

// The shapes cells ask for and items carry; None asks for nothing or has none. Stored in scene
// data by number.
enum class TypeShape {
    None = 0, Square = 1, Circle = 2, Triangle = 3, One = 4, Two = 5, Three = 6, Four = 7, Five = 8,
    Stair = 9, JBlock = 10, SBlock = 11, Wicket = 12, Semicircle = 13, Ruler = 14, RightAngle = 15
};

}  // namespace world
