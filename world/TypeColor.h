#pragma once

namespace world {

// The colours cells ask for and items carry; None asks for nothing or has none. Stored in scene
// data by number.
enum class TypeColor {
    None = 0, Green = 1, Blue = 2, Pink = 3, White = 4, Violet = 5, Yellow = 6, Beige = 7,
    Black = 8, LightBlue = 9, Brown = 10, Grey = 11, Orange = 12, Red = 13
};

}  // namespace world
