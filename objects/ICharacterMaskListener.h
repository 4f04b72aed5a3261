#pragma once

namespace objects {

class CharacterMask;

// Item components that react to being worn as a mask.
class ICharacterMaskListener {
public:
    virtual ~ICharacterMaskListener() = default;
    virtual void Set(CharacterMask& mask) = 0;
    virtual void Unset(CharacterMask& mask) = 0;
};

}  // namespace objects
