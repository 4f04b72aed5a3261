/*
 * Keeps a milkshake cup's content, picture and tags in step. SetTypeCocktail changes all three
 * together, and a respawn calls it with None to empty the cup. The status of the cup's Dishes,
 * followed from Start on, decides the Cocktail tag separately from the content. AddCoctail and
 * RemoveCoctail pass the cup to the machine given through SetCoctailMachine and do nothing while
 * there is none.
 */
#include "rooms/kitchen/ItemCocktailMachine.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "rooms/kitchen/CocktailMachine.h"
#include "rooms/kitchen/Dishes.h"

namespace kitchen {

namespace {
constexpr float kWinParticleLife = 2.0f;
}

ENGINE_REGISTER(ItemCocktailMachine, "Sandbox.Gameplay.Kichen.ItemCocktailMachine") {
    t.Field("typeCocktail", &ItemCocktailMachine::typeCocktail);
    t.Field("_templateParticle", &ItemCocktailMachine::_templateParticle);
    t.Field("_noneSprite", &ItemCocktailMachine::_noneSprite);
    t.Field("_chocoSprite", &ItemCocktailMachine::_chocoSprite);
    t.Field("_strawberrySprite", &ItemCocktailMachine::_strawberrySprite);
    t.Field("_vanillaSprite", &ItemCocktailMachine::_vanillaSprite);
    t.Field("_id", &ItemCocktailMachine::_id);
}

engine::Ref<objects::Item> ItemCocktailMachine::Item() const { return GetComponent<objects::Item>(); }

void ItemCocktailMachine::Start() {
    auto item = Item();
    if (item) {
        // Remembered so that PlayParticle can draw above the cup; it stays 0 until the first layer
        // change arrives.
        item->OnChangeLayer().Add([this](int layer) { _layerparticles = layer; }, this);
        item->OnRespawnItem().Add([this] { SetTypeCocktail(kitchen::TypeCocktail::None); }, this);
    }
    _dishes = GetComponent<Dishes>();
    if (_dishes) {
        // Applied once directly, so the tag matches the current status without waiting for a
        // change.
        OnDishStatus(_dishes->TypeSpetialItemStatus());
        _dishes->OnChangeStatus().Add([this](objects::TypeSpetialItemStatus status) { OnDishStatus(status); }, this);
    }
}

void ItemCocktailMachine::OnDishStatus(objects::TypeSpetialItemStatus status) {
    auto item = Item();
    if (!item) return;
    // Spetial means dirty and takes the Cocktail tag away; any other status gives it back.
    bool dirty = status == objects::TypeSpetialItemStatus::Spetial;
    if (dirty) item->RemoveTag(world::TypeTag::Cocktail);
    else item->AddTag(world::TypeTag::Cocktail);
    engine::Log::Message("!!!!" + object().Name() + "   status " + (dirty ? "Spetial" : "Standart"));
}

void ItemCocktailMachine::SetTypeCocktail(kitchen::TypeCocktail type) {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    typeCocktail = type;
    auto item = Item();
    const engine::AssetRef<engine::Sprite>* sprite = nullptr;
    switch (type) {
        case kitchen::TypeCocktail::None: sprite = &_noneSprite; break;
        case kitchen::TypeCocktail::Choco: sprite = &_chocoSprite; break;
        case kitchen::TypeCocktail::Strawberry: sprite = &_strawberrySprite; break;
        case kitchen::TypeCocktail::Vanilla: sprite = &_vanillaSprite; break;
        // A value outside the list is still stored in typeCocktail, but the picture and tags stay
        // as they were.
        default: return;
    }
    // An unset sprite keeps the old picture, while the tags below still follow the new content.
    if (_spriteRenderer && sprite->IsSet()) _spriteRenderer->SetSprite(sprite->Get());
    if (!item) return;
    if (type == kitchen::TypeCocktail::None) {
        // Only a filled cup is food: going from Choco to None takes the Food tag off again.
        item->RemoveTag(world::TypeTag::Food);
    } else {
        item->SetTag(world::TypeTag::Food);
        item->AddTag(world::TypeTag::Food);
    }
}

void ItemCocktailMachine::RemoveCoctail() {
    if (_cocktailMachine) _cocktailMachine->RemoveItemScene(engine::Ref<ItemCocktailMachine>(this));
}

void ItemCocktailMachine::AddCoctail(std::optional<objects::ItemGenerateParams> generateParams) {
    if (_cocktailMachine) _cocktailMachine->AddItemInScene(engine::Ref<ItemCocktailMachine>(this), std::move(generateParams));
}

void ItemCocktailMachine::PlayParticle() {
    if (!_templateParticle.IsSet()) return;
    engine::Object particle = _templateParticle.Instantiate(transform());
    if (!particle) return;
    particle.transform().SetLocalPosition({0, 0, 0});
    if (auto renderer = particle.GetComponent<engine::Renderer>()) renderer->SetSortingOrder(_layerparticles + 1);
    // The effect was created under this cup, so searching from the cup reaches its particle
    // systems, inactive ones included, together with any others the cup holds. With the cup on
    // layer 12 they all get 13.
    for (auto& system : object().GetComponentsInChildren<engine::ParticleSystem>(true)) system->SetSortingOrder(_layerparticles + 1);
    engine::Object::Destroy(particle, kWinParticleLife);
}

}  // namespace kitchen
