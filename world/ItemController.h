#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "world/PoofEffect.h"

namespace world {

// The room's pool of poof effects.
class ItemController : public engine::Component {
    ENGINE_REFLECT(ItemController);

public:
    static constexpr const char* kPoofTemplate = "Item/poof_effect";

    // The room's controller; a new "[ItemController]" object when none is set yet.
    static engine::Ref<ItemController> Instance();

    // A pooled effect, or a new one; active and playing. None when the template is missing.
    engine::Ref<PoofEffect> GetPoofEffect();
    void ReturnEffect(engine::Ref<PoofEffect> effect);
    size_t PooledCount() const { return _poofEffects.size(); }

    void Start() override;

private:
    void LoadTemplate();

    static inline engine::Ref<ItemController> _instance;
    engine::TemplateRef _poofEffectTemplate;
    bool _templateLoaded = false;
    std::vector<engine::Ref<PoofEffect>> _poofEffects;
};

}  // namespace world
