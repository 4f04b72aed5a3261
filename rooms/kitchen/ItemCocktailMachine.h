#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/ItemGenerateParams.h"
#include "objects/TypeSpetialItemStatus.h"
#include "rooms/kitchen/TypeCocktail.h"

namespace objects {
class Item;
}

namespace kitchen {

class CocktailMachine;
class Dishes;

// A cup of the milkshake machine: its kind (1 to 5), its content and the look of that content.
// Only a clean cup carries the tag the machine's cup places ask for.
class ItemCocktailMachine : public engine::Component {
    ENGINE_REFLECT(ItemCocktailMachine);

public:
    engine::Ref<objects::Item> Item() const;
    kitchen::TypeCocktail TypeCocktail() const { return typeCocktail; }
    int ID() const { return _id; }
    engine::Ref<CocktailMachine> GetCoctailMachine() const { return _cocktailMachine; }
    void SetCoctailMachine(engine::Ref<CocktailMachine> machine) { _cocktailMachine = machine; }

    void SetTypeCocktail(kitchen::TypeCocktail type);
    void RemoveCoctail();
    void AddCoctail(std::optional<objects::ItemGenerateParams> generateParams);
    void PlayParticle();
    int LayerParticles() const { return _layerparticles; }

    void Start() override;

    // Editor values.
    kitchen::TypeCocktail typeCocktail = kitchen::TypeCocktail::None;
    engine::TemplateRef _templateParticle;
    engine::AssetRef<engine::Sprite> _noneSprite, _chocoSprite, _strawberrySprite, _vanillaSprite;
    int _id = 1;

private:
    void OnDishStatus(objects::TypeSpetialItemStatus status);

    int _layerparticles = 0;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<Dishes> _dishes;
    engine::Ref<CocktailMachine> _cocktailMachine;
};

}  // namespace kitchen
