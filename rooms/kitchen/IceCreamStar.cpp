/*
 * Turns a state number into what a star shows, switching its renderer off for 0 and on with a
 * picture otherwise. The renderer is looked up in Start and again in SetState, so a state can be
 * set before Start has run.
 */
#include "rooms/kitchen/IceCreamStar.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(IceCreamStar, "Sandbox.Gameplay.Kichen.IceCreamStar") {
    t.Field("spriteRenderer", &IceCreamStar::spriteRenderer);
    t.Field("sprites", &IceCreamStar::sprites);
}

void IceCreamStar::Start() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void IceCreamStar::SetState(int state) {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (state < 0 || state > 3) {
        engine::Log::Error("не верное значение");
        state = 0;
    }
    _state = state;
    if (!spriteRenderer) return;
    if (state == 0) {
        spriteRenderer->SetEnabled(false);
        return;
    }
    spriteRenderer->SetEnabled(true);
    // State 1 takes sprites[0] and state 3 takes sprites[2]; if the list is shorter, the previous
    // picture stays.
    size_t index = static_cast<size_t>(state - 1);
    if (index < sprites.size()) spriteRenderer->SetSprite(sprites[index].Get());
}

}  // namespace kitchen
