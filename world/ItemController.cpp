/*
 * Pools poof effects so that finished ones can be played again. GetPoofEffect takes one from the
 * pool or makes it from the template, then activates and plays it; ReturnEffect switches it off
 * and stores it for the next call.
 */
#include "world/ItemController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"

namespace world {

ENGINE_REGISTER(ItemController, "Sandbox.Gameplay.Items.ItemController") {}

engine::Ref<ItemController> ItemController::Instance() {
    if (!_instance) {
        auto made = engine::Object::Create("[ItemController]").AddComponent<ItemController>();
        _instance = made;
    }
    return _instance;
}

void ItemController::Start() {
    _instance = engine::Ref<ItemController>(this);
    LoadTemplate();
}

void ItemController::LoadTemplate() {
    if (_templateLoaded) return;
    // Set before the lookup, so a missing template is logged once and not looked for again.
    _templateLoaded = true;
    if (engine::Templates::Exists(kPoofTemplate)) _poofEffectTemplate = engine::TemplateRef(kPoofTemplate);
    else engine::Log::Error(std::string("ItemController: the resource ") + kPoofTemplate + " is missing");
}

engine::Ref<PoofEffect> ItemController::GetPoofEffect() {
    // An effect may be asked for before Start has run.
    LoadTemplate();
    engine::Ref<PoofEffect> effect;
    // References whose effect no longer exists are thrown away until a live one turns up or the
    // pool is empty.
    while (!_poofEffects.empty() && !effect) {
        effect = _poofEffects.back();
        _poofEffects.pop_back();
    }
    if (!effect) {
        if (!_poofEffectTemplate.IsSet()) return {};
        engine::Object made = _poofEffectTemplate.Instantiate(transform());
        if (!made) return {};
        effect = made.GetComponent<PoofEffect>();
        if (!effect) effect = made.AddComponent<PoofEffect>();
    }
    effect->object().SetActive(true);
    effect->PlayEffect();
    return effect;
}

void ItemController::ReturnEffect(engine::Ref<PoofEffect> effect) {
    if (!effect) return;
    effect->object().SetActive(false);
    // Returning an effect twice must not pool it twice, or two callers would share it.
    if (std::find(_poofEffects.begin(), _poofEffects.end(), effect) == _poofEffects.end()) _poofEffects.push_back(effect);
}

}  // namespace world
