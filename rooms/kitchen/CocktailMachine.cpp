/*
 * Turns a tap on a flavour button into a full cup and checks the cups on the order cells. A tap
 * runs through OnPointerClick and PressButton into StartCocktail, which destroys the empty cup,
 * plays the filling animation and seats a full cup in the same world cell. SetObjectInCell
 * receives placed cups and, for a matching order cell, restarts the delayed CheckCoctails, which
 * may call Complete. The list _itemsInScene ties the rest together: SpawnItemCabinet looks there
 * for a missing cup id, and ForcedGenerate replaces the entry of a restored cup. Buttons count
 * from 0, while cup ids and flavours count from 1.
 */
#include "rooms/kitchen/CocktailMachine.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/ItemStatusForCharacters.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/CoctailCell.h"
#include "rooms/kitchen/Dishes.h"
#include "rooms/kitchen/ItemCocktailMachine.h"
#include "rooms/kitchen/LikeTables.h"
#include "rooms/kitchen/PropSound.h"
#include "world/Cell.h"
#include "world/Level.h"

namespace kitchen {

namespace {
constexpr float kHighlight = 0.2f;
// One leg of the winning hop; Complete chains four of them, so the whole hop takes 0.4 s.
constexpr float kJumpStep = 0.1f;
// Longer than kChimeWait, so an earlier chime can still be alive when the next one is created.
constexpr float kChimeLife = 4.0f;
constexpr float kCabinetGrow = 0.5f;
const engine::Vector3 kChimeOffset{0.052f, 0.8f, 0};
// The flavour words of the filling animations, spelled as the animations are named.
constexpr std::array<const char*, 3> kWords = {"choco", "strawberry", "vanila"};
}  // namespace

ENGINE_REGISTER(CocktailMachine, "Sandbox.Gameplay.Kichen.CocktailMachine") {
    t.Base<objects::props::CellProp>();
    t.Field("_level", &CocktailMachine::_level);
    t.Field("_force", &CocktailMachine::_force);
    t.Field("_soundAction", &CocktailMachine::_soundAction);
    t.Field("_soundChine", &CocktailMachine::_soundChine);
    t.Field("_soundButton", &CocktailMachine::_soundButton);
    t.Field("_soundwin", &CocktailMachine::_soundwin);
    t.Field("_buttonChoco", &CocktailMachine::_buttonChoco);
    t.Field("_buttonStrawberry", &CocktailMachine::_buttonStrawberry);
    t.Field("_buttonVanilla", &CocktailMachine::_buttonVanilla);
    t.Field("_templateParticle", &CocktailMachine::_templateParticle);
    t.Field("_templatesCocktail", &CocktailMachine::_templatesCocktail);
    t.Field("_spawnPositions", &CocktailMachine::_spawnPositions);
    t.Field("_coctailCells", &CocktailMachine::_coctailCells);
    t.Field("cabinets", &CocktailMachine::cabinets);
    t.Field("_itemsInScene", &CocktailMachine::_itemsInScene);
    t.Field("_itemInStart", &CocktailMachine::_itemInStart);
    t.Field("_foodColor", &CocktailMachine::_foodColor);
}

void CocktailMachine::Initialize() {
    _completion.Setup(object());
    _miniGame = _completion.GetMiniGame();
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) _audioSource = object().AddComponent<engine::AudioSource>();
    engine::Ref<CocktailMachine> self(this);
    // The loop below uses each entry without a test, so empty references have to go first.
    PruneItemsInScene();
    for (auto& cup : _itemsInScene) {
        if (auto item = cup->Item()) item->Initialize(true);
        cup->SetCoctailMachine(self);
        LikeTables::ApplyCocktail(cup->GetComponent<objects::ItemStatusForCharacters>(), 2, cup->TypeCocktail());
    }
    if (_itemInStart) _itemInStart->SetTypeCocktail(TypeCocktail::Strawberry);
    // Starting the timer here mutes the chime for the first second: a cup that lands on an order
    // cell in that time makes no sound, but its check still runs.
    StartChimeTimer();
}

void CocktailMachine::OnPointerClick(const engine::PointerEvent& e) {
    if (!_guard.Allows()) return;
    // Any tap that passes the guard clicks, even one that hits none of the three buttons.
    PlayOnce(_audioSource, _soundButton);
    // The object the press began on wins over the one now under the pointer, so a finger that slid
    // a little still counts for its first button.
    engine::Object hit = e.pressRaycast.object ? e.pressRaycast.object : e.currentRaycast.object;
    int index = hit == _buttonChoco ? 0 : hit == _buttonStrawberry ? 1 : hit == _buttonVanilla ? 2 : -1;
    if (index >= 0) PressButton(index);
}

void CocktailMachine::PressButton(int index) {
    if (index < 0 || index > 2) return;
    engine::Object button = index == 0 ? _buttonChoco : index == 1 ? _buttonStrawberry : _buttonVanilla;
    if (auto highlight = button ? button.GetComponent<engine::SpriteRenderer>() : engine::Ref<engine::SpriteRenderer>{}) {
        // A fade still running from an earlier tap is dropped first, or two fades would pull the
        // same sprite in different directions. The highlight plays even when there is no cup to
        // fill.
        engine::Tweens::Kill(highlight.Get());
        FadeSprite(highlight, 1, kHighlight).OnComplete([highlight] { FadeSprite(highlight, 0, kHighlight); });
    }
    // Fewer places than buttons, or an empty entry in the list, is allowed: that button only
    // lights up.
    if (static_cast<size_t>(index) >= _coctailCells.size() || !_coctailCells[static_cast<size_t>(index)]) return;
    auto place = _coctailCells[static_cast<size_t>(index)];
    auto item = place->GetItem();
    if (!item) return;
    auto cup = item->GetComponent<ItemCocktailMachine>();
    // The cup's own id is preferred; the id that SetObjectInCell stored on the place serves an
    // item without an ItemCocktailMachine.
    int id = cup ? cup->ID() : place->DishesID();
    // Button index 1 gives the word "strawberry" and the flavour value 2, because flavour values
    // start one higher than the buttons.
    engine::Routines::Start(this, StartCocktail(kWords[static_cast<size_t>(index)], index, id, static_cast<TypeCocktail>(index + 1)));
}

// Ids start at 1, so id 3 reads entry 2. The pointer leads into _templatesCocktail and holds only
// while that vector is unchanged; null means an id out of range or an unset template.
const engine::TemplateRef* CocktailMachine::CupTemplate(int id) const {
    if (id < 1 || static_cast<size_t>(id) > _templatesCocktail.size()) return nullptr;
    const auto& cup = _templatesCocktail[static_cast<size_t>(id - 1)];
    return cup.IsSet() ? &cup : nullptr;
}

// Runs in two halves around the animation wait: the first removes the old cup, the second builds
// the full one. The word is taken by value because the routine still needs its arguments after the
// caller has returned.
engine::Routine CocktailMachine::StartCocktail(std::string word, int index, int id, TypeCocktail typeCocktail) {
    auto place = _coctailCells[static_cast<size_t>(index)];
    auto item = place ? place->GetItem() : engine::Ref<objects::Item>{};
    auto dishes = item ? item->GetComponent<Dishes>() : engine::Ref<Dishes>{};
    if (!item || !dishes) co_return;
    // Kept before the place is cleared, since the same cell takes the full cup after the wait.
    auto cell = place->Cell();
    // A cup with this dish status is not filled: it is thrown out and its place freed.
    if (dishes->TypeSpetialItemStatus() == objects::TypeSpetialItemStatus::Spetial) {
        item->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
        place->ClearCell();
        co_return;
    }
    // Checked before anything is destroyed, so a missing template leaves the empty cup standing
    // where it is.
    if (!CupTemplate(id)) {
        engine::Log::Warning("CocktailMachine: no cup template for the cup id " + std::to_string(id));
        co_return;
    }
    if (auto cup = item->GetComponent<ItemCocktailMachine>()) {
        // The old cup must leave the list now, because AddItemInScene turns away a cup whose id is
        // already listed.
        RemoveItemScene(cup);
        cup->SetTypeCocktail(TypeCocktail::None);
    }
    // The emptied cup comes back as the full one: the old object goes for good.
    item->object().SetActive(false);
    item->RemoveFromSave();
    place->ClearCell();
    item->SetCell({});
    engine::Object::Destroy(item->object());
    // The collider stays off during the filling and is switched on again just before the full cup
    // is seated.
    if (cell) cell->SwitchCollider(false);
    PlayOnce(_audioSource, _soundAction);

    float duration = 0;
    auto skeleton = place->SkeletonAnimation();
    if (skeleton) {
        // Cup id 3 under the first button plays "action-3-choco". Without a track entry the
        // duration is 0 and the full cup follows without an animation.
        engine::TrackEntry entry = skeleton->SetAnimation(0, "action-" + std::to_string(id) + "-" + word, false);
        duration = entry ? entry.Duration() : 0.0f;
    }
    co_await engine::Delay(duration);
    if (skeleton) skeleton->SetEmptyAnimation(0, 0);
    // Time has passed since the routine began, so the place is tested again before its transform
    // is used.
    if (!place) co_return;

    engine::Object full = CupTemplate(id)->Instantiate(place->transform());
    if (!full) co_return;
    // A cup id with no authored position is put at the origin of the place.
    engine::Vector2 at = static_cast<size_t>(id) <= _spawnPositions.size() ? _spawnPositions[static_cast<size_t>(id - 1)] : engine::Vector2{};
    full.transform().SetLocalPosition({at.x, at.y, 0});
    auto fullItem = full.GetComponent<objects::Item>();
    std::string name = "food_cocktail_" + CocktailName(typeCocktail) + std::to_string(id);
    if (auto fullCup = full.GetComponent<ItemCocktailMachine>()) {
        fullCup->SetCoctailMachine(engine::Ref<CocktailMachine>(this));
        // The generator receives the cup id, flavour and name together with the item;
        // ForcedGenerate needs these to build the same cup again.
        AddItemInScene(fullCup, objects::ItemGenerateParams{id, static_cast<int>(typeCocktail), 1, 0, name});
        fullCup->SetTypeCocktail(typeCocktail);
    }
    if (!fullItem) co_return;
    fullItem->Initialize(true);
    fullItem->SetID(name);
    if (cell) {
        cell->SwitchCollider(true);
        fullItem->SetCell(cell);
        // The cell judges the new cup like any dropped one, so it reports the right fit.
        cell->CheckItem(fullItem);
        cell->SetItem(fullItem, true, false);
    }
    if (auto color = FoodColor(typeCocktail)) fullItem->SetFoodColor(*color);
    LikeTables::ApplyCocktail(full.GetComponent<objects::ItemStatusForCharacters>(), id, typeCocktail);
}

// Flavour 1 reads entry 0. A value below 1 or past the end of the list gives no colour, and the
// callers then leave the item's colour as it is.
std::optional<engine::Color> CocktailMachine::FoodColor(TypeCocktail typeCocktail) const {
    int flavour = static_cast<int>(typeCocktail);
    if (flavour < 1 || static_cast<size_t>(flavour) > _foodColor.size()) return std::nullopt;
    return _foodColor[static_cast<size_t>(flavour - 1)];
}

// The ShelfCocktailMachine component tells the two kinds of cell apart: a cell without it can only
// be a filling place, where the cup's id is noted for PressButton; a cell with it is an order.
void CocktailMachine::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    if (!cell) return;
    auto item = cell->GetItem();
    auto cup = item ? item->GetComponent<ItemCocktailMachine>() : engine::Ref<ItemCocktailMachine>{};
    auto order = cell->GetComponent<ShelfCocktailMachine>();
    if (!order) {
        if (auto place = cell->GetComponent<CoctailCell>(); place && cup) place->SetDishes(cup->ID());
        return;
    }
    if (!cup || order->TypeCocktail() != cup->TypeCocktail()) return;
    // The chime sounds at most once per kChimeWait, but the check below restarts for every
    // matching cup, with or without a chime.
    if (!_waitPreviousParticles) {
        PlayOnce(_audioSource, _soundChine);
        if (_templateParticle.IsSet()) {
            if (engine::Object chime = _templateParticle.Instantiate(item->transform())) {
                chime.transform().SetLocalPosition(kChimeOffset);
                engine::Object::Destroy(chime, kChimeLife);
            }
        }
        StartChimeTimer();
    }
    // Only the newest check survives. Cups landing at 0 s and 0.4 s lead to one check, which looks
    // at the cells at 1.4 s.
    engine::Routines::Stop(_checkCoctailsRoutine);
    _checkCoctailsRoutine = engine::Routines::Start(this, CheckCoctails());
}

void CocktailMachine::StartChimeTimer() {
    // An older timer left running would clear the flag too early for the new chime.
    engine::Routines::Stop(_waitParticlesRoutine);
    _waitParticlesRoutine = engine::Routines::Start(this, WaitParticles());
}

engine::Routine CocktailMachine::WaitParticles() {
    _waitPreviousParticles = true;
    co_await engine::Delay(kChimeWait);
    _waitPreviousParticles = false;
}

// Gathers the matching cups after a short delay, then holds the result back until the chime window
// is over. A matching cup placed meanwhile stops this run through SetObjectInCell and begins a new
// one.
engine::Routine CocktailMachine::CheckCoctails() {
    co_await engine::Delay(kCheckDelay);
    std::vector<engine::Ref<objects::Item>> cups;
    for (auto& cell : _cells) {
        if (!cell) continue;
        auto order = cell->GetComponent<ShelfCocktailMachine>();
        auto item = cell->GetItem();
        auto cup = item ? item->GetComponent<ItemCocktailMachine>() : engine::Ref<ItemCocktailMachine>{};
        if (order && cup && order->TypeCocktail() == cup->TypeCocktail()) cups.push_back(item);
    }
    auto waiting = [this] { return _waitPreviousParticles; };
    co_await engine::WaitWhile(waiting);
    // Exactly three matches are needed, and the flag blocks a second win shortly after the last.
    if (cups.size() == 3 && !levelComplite) Complete(cups);
}

void CocktailMachine::Complete(const std::vector<engine::Ref<objects::Item>>& cups) {
    PlayOnce(_audioSource, _soundwin);
    for (auto& item : cups) {
        // The cups were gathered before a wait, so one may be gone by now.
        if (!item) continue;
        auto jump = engine::Tweens::CreateSequence();
        // Two bounces, the second a third as high: with _force at 0.3 the peaks are 0.3 and 0.1,
        // and each bounce ends at local height 0.
        jump.Append(engine::Tweens::MoveLocalY(item->transform(), _force, kJumpStep));
        jump.Append(engine::Tweens::MoveLocalY(item->transform(), 0, kJumpStep));
        jump.Append(engine::Tweens::MoveLocalY(item->transform(), _force / 3, kJumpStep));
        jump.Append(engine::Tweens::MoveLocalY(item->transform(), 0, kJumpStep));
        jump.SetTarget(item->object());
        if (auto cup = item->GetComponent<ItemCocktailMachine>()) cup->PlayParticle();
    }
    InvokeFireworksEvent();
    levelComplite = true;
    engine::Ref<CocktailMachine> self(this);
    // The puzzle can be won again after kCompleteBlock. The callback tests its own reference
    // because the machine may be gone by then.
    engine::Tweens::DelayedCall(kCompleteBlock, [self] {
        if (self) self->levelComplite = false;
    }).SetTarget(object());
    ++_completions;
    _completion.SetComplited();
    objects::props::PuzzleCompletion::CountRoomGames();
}

// Callers that go on to use entries without a test rely on this having run first.
void CocktailMachine::PruneItemsInScene() {
    std::erase_if(_itemsInScene, [](const engine::Ref<ItemCocktailMachine>& cup) { return !cup; });
}

// Compares ids, not objects: a different cup with the same id counts as contained.
bool CocktailMachine::ChekContainsItemScene(engine::Ref<ItemCocktailMachine> cup) const {
    if (!cup) return false;
    return std::any_of(_itemsInScene.begin(), _itemsInScene.end(),
                       [&cup](const engine::Ref<ItemCocktailMachine>& listed) { return listed && listed->ID() == cup->ID(); });
}

// A cup whose id is already listed is refused, and then the generator does not get it either.
// Without params the cup is only listed.
void CocktailMachine::AddItemInScene(engine::Ref<ItemCocktailMachine> cup, std::optional<objects::ItemGenerateParams> generateParams) {
    PruneItemsInScene();
    if (!cup || ChekContainsItemScene(cup)) return;
    _itemsInScene.push_back(cup);
    if (generateParams) objects::props::HandToGenerator(object(), cup->Item(), *generateParams);
}

// Matches the very same object and leaves it alive, unlike RemoweItemScene below, which goes by id
// and destroys what it finds.
void CocktailMachine::RemoveItemScene(engine::Ref<ItemCocktailMachine> cup) {
    std::erase_if(_itemsInScene, [&cup](const engine::Ref<ItemCocktailMachine>& listed) { return !listed || listed == cup; });
}

// Makes room for a restored cup by destroying the listed one with the same id. Call it before the
// new cup is listed, as ForcedGenerate does; a cup already in the list could find and destroy
// itself.
void CocktailMachine::RemoweItemScene(engine::Ref<ItemCocktailMachine> cup) {
    PruneItemsInScene();
    if (!cup) return;
    auto it = std::find_if(_itemsInScene.begin(), _itemsInScene.end(),
                           [&cup](const engine::Ref<ItemCocktailMachine>& listed) { return listed->ID() == cup->ID(); });
    if (it == _itemsInScene.end()) return;
    // Copied out first, because erasing makes the iterator invalid.
    auto listed = *it;
    _itemsInScene.erase(it);
    auto item = listed->Item();
    if (!item) return;
    for (auto& place : _coctailCells) {
        if (place && place->GetItem() == item) {
            // The place is emptied before the cup is destroyed, so it does not go on holding a
            // dead item.
            place->ClearCell();
            item->SetCell({});
        }
    }
    // The restored copy replaces it for good.
    item->object().SetActive(false);
    engine::Object::Destroy(item->object());
}

// Gives each empty cabinet the lowest cup id not yet listed. With 1, 2 and 4 listed, the first
// empty cabinet gets 3 and the next gets 5; once all ids up to kCups are taken, the id stays 0 and
// the cabinet stays empty.
void CocktailMachine::SpawnItemCabinet() {
    PruneItemsInScene();
    engine::Ref<CocktailMachine> self(this);
    for (auto& cabinet : cabinets) {
        if (!cabinet || cabinet->GetItem()) continue;
        int id = 0;
        for (int candidate = 1; candidate <= kCups && id == 0; ++candidate) {
            bool listed = std::any_of(_itemsInScene.begin(), _itemsInScene.end(),
                                      [candidate](const engine::Ref<ItemCocktailMachine>& cup) { return cup->ID() == candidate; });
            if (!listed) id = candidate;
        }
        if (id == 0 || !CupTemplate(id)) continue;
        engine::Object spawned = CupTemplate(id)->Instantiate(cabinet->transform());
        if (!spawned) continue;
        spawned.transform().SetLocalPosition({0, 0, 0});
        spawned.transform().SetLocalScale({0, 0, 0});
        engine::Tweens::Scale(spawned.transform(), 1.0f, kCabinetGrow);
        if (auto cup = spawned.GetComponent<ItemCocktailMachine>()) {
            cup->SetCoctailMachine(self);
            // Listed inside the loop, so the next cabinet already sees this id as taken.
            _itemsInScene.push_back(cup);
        }
        auto item = spawned.GetComponent<objects::Item>();
        if (!item) continue;
        std::string name = "item_cup" + std::to_string(id);
        item->Initialize(true);
        item->SetCell(cabinet);
        item->SetID(name);
        cabinet->CheckItem(item);
        cabinet->SetItem(item, true, false);
        objects::props::HandToGenerator(object(), item, objects::ItemGenerateParams{id, 0, 0, 1, name});
    }
}

// Rebuilds a cup from its saved params and returns it without a cell; seating it is left to the
// caller. An id without a template, or a template without an Item, gives an empty reference.
engine::Ref<objects::Item> CocktailMachine::ForcedGenerate(const objects::ItemGenerateParams& generateParams) {
    const engine::TemplateRef* cupTemplate = CupTemplate(generateParams.Id);
    if (!cupTemplate) {
        engine::Log::Warning("CocktailMachine: no cup template for the cup id " + std::to_string(generateParams.Id));
        return {};
    }
    engine::Object created = cupTemplate->Instantiate();
    auto item = created ? created.GetComponent<objects::Item>() : engine::Ref<objects::Item>{};
    if (!item) return {};
    item->Initialize(true);
    item->SetID(generateParams.Name);
    if (auto cup = created.GetComponent<ItemCocktailMachine>()) {
        cup->SetCoctailMachine(engine::Ref<CocktailMachine>(this));
        // The old cup with this id goes first, otherwise AddItemInScene would refuse the new one
        // as a duplicate.
        RemoweItemScene(cup);
        AddItemInScene(cup, generateParams);
    }
    if (auto dishes = created.GetComponent<Dishes>()) {
        dishes->SetFoodStatus(static_cast<objects::TypeSpetialItemStatus>(generateParams.Id3));
        dishes->SetDishesStatus(static_cast<objects::TypeSpetialItemStatus>(generateParams.Id4));
    }
    // Id2 is the flavour. Outside 1 to 3, as with the empty cups from the cabinets, the colour and
    // flavour of the template stay.
    if (generateParams.Id2 >= 1 && generateParams.Id2 <= 3) {
        if (auto color = FoodColor(static_cast<TypeCocktail>(generateParams.Id2))) item->SetFoodColor(*color);
        if (auto cup = created.GetComponent<ItemCocktailMachine>()) cup->SetTypeCocktail(static_cast<TypeCocktail>(generateParams.Id2));
        item->SetID(generateParams.Name);
    }
    LikeTables::ApplyCocktail(created.GetComponent<objects::ItemStatusForCharacters>(), generateParams.Id,
                              static_cast<TypeCocktail>(generateParams.Id2));
    return item;
}

}  // namespace kitchen
