/*
 * Registers the recipe data types for reflection, tying each field's name to its member. The
 * strings are lookup keys, so changing one breaks its match with stored data.
 */
#include "rooms/kitchen/Recip.h"

#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(IngredientRecip, "Sandbox.Gameplay.Kichen.IngredientRecip") {
    t.Field("Name", &IngredientRecip::Name);
    t.Field("sprite", &IngredientRecip::sprite);
}

ENGINE_REGISTER(Recip, "Sandbox.Gameplay.Kichen.Recip") {
    t.Field("spriteFinish", &Recip::spriteFinish);
    t.Field("leftIngredient", &Recip::leftIngredient);
    t.Field("rightIngredient", &Recip::rightIngredient);
    t.Field("templateFinish", &Recip::templateFinish);
}

ENGINE_REGISTER(Indicator, "Sandbox.Gameplay.Kichen.Indicator") {
    t.Field("transform", &Indicator::transform);
    t.Field("indicatorTransform", &Indicator::indicatorTransform);
    t.Field("spriteRenderer", &Indicator::spriteRenderer);
    // A stored value does not last: RecipeBoard clears the flag when it starts.
    t.Field("isComplite", &Indicator::isComplite);
}

}  // namespace kitchen
