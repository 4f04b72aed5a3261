/*
 * Registers the sound set, exposing the private click through its getter and setter.
 */
#include "toolkit/ui/UIKitSounds.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(UIKitSounds, "WendaKolpUtils.WKToolkitUIElements.UIKit.UIKitSounds") {
    t.Property("SoundClick", &UIKitSounds::SoundClick, &UIKitSounds::SetSoundClick);
}

}  // namespace toolkit
