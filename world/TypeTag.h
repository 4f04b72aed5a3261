#pragma once

namespace world {

// The kinds cells ask for and items carry; None asks for nothing or has none. Stored in scene
// data by number.
enum class TypeTag {
    None = 0, Key = 1, Backpack = 2, Hat = 3, Clothes = 4, WateringCan = 5, Food = 6, IceMachine = 7,
    Dishes = 8, Pencil = 9, Digit = 10, Cake = 11, Dough = 12, Cocktail = 13, Ingredients = 14,
    Icecream = 15, Toy = 16, Brush = 17, Sponge = 18, Towel = 19, SorterForm = 20, Transport = 21,
    Microphone = 22, Ball = 23
};

}  // namespace world
