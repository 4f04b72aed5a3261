/*
 * Mirrors the object along x while a left arm holds it and gives it scale 1 again on release.
 */
#include "objects/ItemArmLookSwitcher.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/CharacterArm.h"

namespace objects {

ENGINE_REGISTER(ItemArmLookSwitcher, "Sandbox.Gameplay.Items.ItemArmLookSwitcher") {}

void ItemArmLookSwitcher::Set(CharacterArm& arm) {
    engine::Tweens::Complete(object());
    transform().SetLocalScale({arm.GetTypeArm() == TypeArm::Left ? -1.0f : 1.0f, 1, 1});
}

void ItemArmLookSwitcher::Unset(CharacterArm&) {
    // A scale tween left running would write over the reset.
    engine::Tweens::Complete(object());
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace objects
