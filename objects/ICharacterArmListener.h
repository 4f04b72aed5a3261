#pragma once

namespace objects {

class CharacterArm;
class CharacterHat;

// Item components that react to being held in a hand.
class ICharacterArmListener {
public:
    virtual ~ICharacterArmListener() = default;
    virtual void Set(CharacterArm& arm) = 0;
    virtual void Unset(CharacterArm& arm) = 0;
};

// Item components that react to being worn as a hat.
class ICharacterHatListener {
public:
    virtual ~ICharacterHatListener() = default;
    virtual void Set(CharacterHat& hat) = 0;
    virtual void Unset(CharacterHat& hat) = 0;
};

}  // namespace objects
