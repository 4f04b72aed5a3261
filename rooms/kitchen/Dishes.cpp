/*
 * Tracks two separate states of a dish, food and dirt, and mirrors them in child objects, the
 * item's food tag and its id. Start subscribes to the item's events; a stacked item arrives in
 * SetObjectInCell, and FollowFood then waits for that food's OnDownItem, which leads to
 * UpdateStatus. RespawnItem builds a copy from the template and puts it through the same two
 * setters. Both setters share one Status type: Spetial means food present in SetFoodStatus and
 * dirty in SetDishesStatus. Where both run, the food setter goes first, because it can rewrite the
 * id to which the dirt setter adds its ending.
 */
#include "rooms/kitchen/Dishes.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "objects/ItemGenerator.h"
#include "objects/ItemStatusForCharacters.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/CocktailMachine.h"
#include "rooms/kitchen/ItemCocktailMachine.h"
#include "rooms/kitchen/LikeTables.h"
#include "rooms/kitchen/PropSound.h"
#include "world/Cell.h"

namespace kitchen {

namespace {
constexpr const char* kDirtyEnding = "_dirty";
constexpr int kFreshDishLayer = 800;
}  // namespace

ENGINE_REGISTER(Dishes, "Sandbox.Gameplay.Kichen.Dishes") {
    t.Field("_itemStatus", &Dishes::_itemStatus);
    t.Field("_templateBowl", &Dishes::_templateBowl);
    t.Field("dirtObject", &Dishes::dirtObject);
    t.Field("foodObject", &Dishes::foodObject);
    t.Field("_isFoodStart", &Dishes::_isFoodStart);
    t.Field("_isRespawn", &Dishes::_isRespawn);
    t.Field("_isBowl", &Dishes::_isBowl);
    t.Field("typeSpetialItemStatus", &Dishes::typeSpetialItemStatus);
    t.Field("upperSprites", &Dishes::upperSprites);
    t.Field("lowerSprites", &Dishes::lowerSprites);
    t.Field("_haveConnectrer", &Dishes::_haveConnectrer);
    t.Field("_setDirtyAfterConnecting", &Dishes::_setDirtyAfterConnecting);
}

engine::Ref<objects::Item> Dishes::Item() const { return GetComponent<objects::Item>(); }

engine::Ref<engine::SpriteRenderer> Dishes::OwnSprite() const { return GetComponent<engine::SpriteRenderer>(); }

void Dishes::Start() {
    auto item = Item();
    // _isFoodStart decides the starting food state here, whatever _itemStatus held before.
    if (foodObject) SetFoodStatus(_isFoodStart ? Status::Spetial : Status::Standart);
    // Cleared first, so a repeated start would not list sprites twice. The order is own sprite,
    // upper sprites, lower sprites.
    allprites.clear();
    if (auto own = OwnSprite()) allprites.push_back(own);
    allprites.insert(allprites.end(), upperSprites.begin(), upperSprites.end());
    allprites.insert(allprites.end(), lowerSprites.begin(), lowerSprites.end());
    if (item) {
        item->Initialize(true);
        item->OnChangeLayer().Add([this](int layer) { ChangeLayer(layer); }, this);
        item->OnDownItem().Add([this](objects::Item&) { ChangeLayerAtachDown(); }, this);
        item->OnUpItem().Add([this](objects::Item&) { ChangeLayerAtachUp(); }, this);
        item->OnRespawnItem().Add([this] { RespawnItem(); }, this);
        if (auto connector = item->GetItemConnector())
            connector->OnSetItem().Add([this](engine::Ref<objects::Item> stacked) { SetObjectInCell(stacked); }, this);
    }
    // Lines the food and the extra sprites up with the current order at once, without waiting for
    // the first layer event.
    if (auto own = OwnSprite()) ChangeLayer(own->SortingOrder());
    SetDishesStatus(typeSpetialItemStatus);
}

// On a cocktail cup this also empties the drink and rebuilds the id from the cup number, which
// drops a dirty ending: "item_cup3_dirty" becomes "item_cup3". A caller that wants the cup dirty
// must call SetDishesStatus afterwards.
void Dishes::SetFoodStatus(Status status) {
    auto item = Item();
    if (auto cup = GetComponent<ItemCocktailMachine>()) {
        cup->SetTypeCocktail(TypeCocktail::None);
        if (item) item->SetID("item_cup" + std::to_string(cup->ID()));
    }
    if (status == Status::Spetial) {
        if (foodObject) foodObject.SetActive(true);
        if (item) {
            item->AddTag(world::TypeTag::Food);
            item->SetTag(world::TypeTag::Food);
        }
    } else if (status == Status::Standart) {
        if (foodObject) foodObject.SetActive(false);
        if (item) item->RemoveTag(world::TypeTag::Food);
    }
    _itemStatus = status;
}

void Dishes::SetDishesStatus(Status status) {
    engine::Log::Message("set dirt status");
    auto item = Item();
    auto statuses = GetComponent<objects::ItemStatusForCharacters>();
    if (status == Status::Spetial) {
        // Read before the flag is set, so the fade runs only on the change to dirty. Dirt that is
        // already visible would otherwise blink out and fade in again.
        bool wasDirty = _isDirty;
        if (dirtObject) dirtObject.SetActive(true);
        _isDirty = true;
        if (!wasDirty) {
            std::vector<engine::Ref<engine::SpriteRenderer>> dirt;
            if (dirtObject) dirt = dirtObject.GetComponentsInChildren<engine::SpriteRenderer>(true);
            for (auto& renderer : dirt) {
                engine::Color c = renderer->GetColor();
                // Alpha starts at zero so that the fade has somewhere to rise from.
                c.a = 0;
                renderer->SetColor(c);
                FadeSprite(renderer, 1, 1);
            }
        }
        LikeTables::ApplyDish(statuses, status);
        // The check keeps a second dirty call from producing "_dirty_dirty".
        if (item && item->GetId().find(kDirtyEnding) == std::string::npos) item->SetID(item->GetId() + kDirtyEnding);
    } else if (status == Status::Standart) {
        if (dirtObject) dirtObject.SetActive(false);
        LikeTables::ApplyDish(statuses, status);
        if (item) {
            const std::string& id = item->GetId();
            std::string ending = kDirtyEnding;
            // The length test must come first: for an id shorter than the ending the unsigned
            // subtraction would wrap and compare would throw. "plate_dirty" has 11 characters and
            // the ending 6, so the first 5 remain: "plate".
            if (id.size() >= ending.size() && id.compare(id.size() - ending.size(), ending.size(), ending) == 0)
                item->SetID(id.substr(0, id.size() - ending.size()));
        }
    }
    typeSpetialItemStatus = status;
    // Fires last, so listeners that query the dish already read the new status. It also fires when
    // the status is set to the value it had.
    _onChangeStatus.Invoke(status);
}

// Stacks the parts around the dish's own order. With layer 10 the food gets 12, the upper sprites
// 11, and the lower sprites 9, 8 and so on down the list; an empty lower slot uses up no number.
void Dishes::ChangeLayer(int layer) {
    if (foodObject)
        if (auto food = foodObject.GetComponent<engine::SpriteRenderer>()) food->SetSortingOrder(layer + 2);
    for (auto& upper : upperSprites)
        if (upper) upper->SetSortingOrder(layer + 1);
    int below = layer;
    for (auto& lower : lowerSprites)
        if (lower) lower->SetSortingOrder(--below);
}

// Places the stacked item relative to this dish. In a bowl it goes one below the own sprite, so
// the bowl's front covers it. On other dishes it goes above the upper sprites: own order 10 with
// two upper sprites gives 13.
void Dishes::ChangeLayerAtachDown() {
    auto item = Item();
    auto connector = item ? item->GetItemConnector() : engine::Ref<objects::ItemConnector>{};
    auto stacked = connector ? connector->AttachedItem() : engine::Ref<objects::Item>{};
    auto own = OwnSprite();
    if (!stacked || !own) return;
    if (_isBowl) stacked->ChangeLayer(own->SortingOrder() - 1);
    else stacked->ChangeLayer(own->SortingOrder() + static_cast<int>(upperSprites.size()) + 1);
}

// Reacts to an item landing on the connector. Food is kept and followed; anything else is kept
// only when _haveConnectrer is set, and is otherwise stopped and taken off the connector again.
void Dishes::SetObjectInCell(engine::Ref<objects::Item> item) {
    engine::Log::Message("nnnnn set");
    if (!item) return;
    if (item->GetTypeTag() == world::TypeTag::Food || item->CheckTypeTag(world::TypeTag::Food)) {
        engine::Log::Message("nnnnn food");
        FollowFood(item);
        if (_isBowl)
            if (auto own = OwnSprite()) item->ChangeLayer(own->SortingOrder() - 1);
        return;
    }
    engine::Log::Message("nnnnn no food");
    if (_haveConnectrer) return;
    item->StopMoweAnimation();
    if (auto self = Item())
        if (auto connector = self->GetItemConnector()) connector->RemoveItem(true);
}

// Holds one subscription at a time. The old one is removed before _foodItem is replaced, since the
// token belongs to that item's event; a leftover handler would let earlier food dirty this dish.
// The food must not be null, which SetObjectInCell has checked.
void Dishes::FollowFood(engine::Ref<objects::Item> food) {
    if (_foodItem) _foodItem->OnDownItem().Remove(_foodToken);
    _foodItem = food;
    _foodToken = food->OnDownItem().Add([this](objects::Item&) { UpdateStatus(); }, this);
}

// Handles one OnDownItem per followed food: it unsubscribes even when _setDirtyAfterConnecting is
// off and the dish keeps its state.
void Dishes::UpdateStatus() {
    if (_foodItem) _foodItem->OnDownItem().Remove(_foodToken);
    _foodItem = {};
    if (!_setDirtyAfterConnecting) return;
    SetFoodStatus(Status::Standart);
    SetDishesStatus(Status::Spetial);
}

// Acts only while the cell still holds an item; an already empty cell changes nothing.
void Dishes::ClearCell(engine::Ref<world::Cell> cell) {
    if (!cell || !cell->GetItem()) return;
    SetFoodStatus(Status::Standart);
    SetDishesStatus(Status::Spetial);
}

void Dishes::RespawnItem() {
    if (!_isRespawn) return;
    _isFoodStart = false;
    if (!_templateBowl.IsSet()) return;
    engine::Object fresh = _templateBowl.Instantiate(transform().Parent());
    if (!fresh) return;
    fresh.transform().SetPosition(transform().Position());
    if (auto particles = fresh.GetComponentInChildren<engine::ParticleSystem>(true)) engine::Object::Destroy(particles->object());
    auto freshItem = fresh.GetComponent<objects::Item>();
    if (!freshItem) return;
    freshItem->Initialize(true);

    // The machine is fetched before RemoveCoctail, so the link is in hand for the new cup. The old
    // item leaves the generator before the new one is handed over.
    auto oldCup = GetComponent<ItemCocktailMachine>();
    engine::Ref<CocktailMachine> machine = oldCup ? oldCup->GetCoctailMachine() : engine::Ref<CocktailMachine>{};
    if (oldCup) {
        oldCup->RemoveCoctail();
        if (machine)
            if (auto generator = machine->object().GetComponentInParent<objects::ItemGenerator>(true))
                generator->RemoweGeneratedItem(Item());
    }
    if (auto freshCup = fresh.GetComponent<ItemCocktailMachine>()) {
        freshCup->SetCoctailMachine(machine);
        // The plain name goes to the generator; the dirty ending comes later from SetDishesStatus.
        // Cup 2 is handed over as "item_cup2" and ends as "item_cup2_dirty".
        std::string name = "item_cup" + std::to_string(freshCup->ID());
        objects::props::HandToGenerator(machine ? machine->object() : engine::Object{}, freshItem,
                                        objects::ItemGenerateParams{freshCup->ID(), 0, 0, 1, name});
        freshCup->AddCoctail(std::nullopt);
        freshCup->SetTypeCocktail(TypeCocktail::None);
        freshItem->SetID(name);
    }
    if (auto freshDish = fresh.GetComponent<Dishes>()) {
        // Done ahead of the copy's own Start, which then finds the dirty flag set and does not
        // fade the dirt a second time.
        freshDish->SetFoodStatus(Status::Standart);
        freshDish->SetDishesStatus(Status::Spetial);
        // Its own start applies the status it holds now, not the template's.
        freshDish->_isFoodStart = false;
    }
    freshItem->AttachToCharacter();
    freshItem->ChangeLayer(kFreshDishLayer);
}

}  // namespace kitchen
