/*
 * Flips a lamp between two states through one method, which picks sound, sprite and light from the
 * state before the flip and stores the new state last.
 */
#include "rooms/kitchen/lamp.h"

#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(lamp, "Sandbox.Gameplay.Kichen.lamp") {
    t.Field("_spriteRenderer", &lamp::_spriteRenderer);
    t.Field("_spriteOn", &lamp::_spriteOn);
    t.Field("_spriteOff", &lamp::_spriteOff);
    t.Field("_light", &lamp::_light);
    t.Field("audioSource", &lamp::audioSource);
    t.Field("_soundOn", &lamp::_soundOn);
    t.Field("_soundOff", &lamp::_soundOff);
    t.Field("isOn", &lamp::isOn);
}

void lamp::Start() { Switch(false); }

void lamp::Switch(bool withSound) {
    // With isOn false this picks _soundOn, then _spriteOn, activates the light and ends with isOn
    // true; flipping isOn earlier would swap the later choices.
    const auto& sound = isOn ? _soundOff : _soundOn;
    if (withSound && audioSource)
        if (auto c = sound.Get()) audioSource->PlayOneShot(c);
    if (_spriteRenderer) _spriteRenderer->SetSprite((isOn ? _spriteOff : _spriteOn).Get());
    if (_light) _light.SetActive(!isOn);
    isOn = !isOn;
}

}  // namespace kitchen
