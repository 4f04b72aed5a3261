/*
 * Builds a room once, in a fixed order, and then serves its lists. Build gathers characters, items
 * and cells from the scene, the configs and the save table, gives each a save id made of its list
 * index and the room's base, and only then hands items and characters to their saves. List order
 * therefore decides which record an object gets. Startup follows with music, scroll limits,
 * borders and mixer levels. Later calls look objects up by id, add generated items and track mini
 * games, grabs and active items.
 */
#include "world/Level.h"

#include <algorithm>
#include <set>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "frame/services/AllServices.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "objects/Character.h"
#include "objects/CharacterSave.h"
#include "objects/CharactersStack.h"
#include "objects/Item.h"
#include "objects/ItemGenerator.h"
#include "objects/ItemSave.h"
#include "services/rateus/RateUs.h"
#include "shelf/TransportInShelf.h"
#include "world/BaseInteractable.h"
#include "world/Cell.h"
#include "world/ClickController.h"
#include "world/EventObject.h"
#include "world/FloorCollider.h"
#include "world/ItemController.h"
#include "world/MiniGame.h"
#include "world/ShelfContentCharacters.h"
#include "world/ShelfContentItems.h"
#include "world/SolidFloorsController.h"
#include "world/ThemedItem.h"
#include "world/ThemedMark.h"

namespace world {

ENGINE_REGISTER(BorderMaterial, "Sandbox.Gameplay.BorderMaterial") {
    t.Field("friction", &BorderMaterial::friction);
    t.Field("bounciness", &BorderMaterial::bounciness);
}

ENGINE_REGISTER(Level, "Sandbox.Gameplay.Level") {
    t.Field("_physicsMaterial", &Level::_physicsMaterial);
    t.Field("_length", &Level::_length);
    t.Field("_clickAproximate", &Level::_clickAproximate);
    t.Field("_bgMusics", &Level::_bgMusics);
    t.Field("_itemParent", &Level::_itemParent);
    t.Field("_floor", &Level::_floor);
    t.Field("_items", &Level::_items);
    t.Field("_characters", &Level::_characters);
    t.Field("_cells", &Level::_cells);
    t.Field("_generators", &Level::_generators);
    t.Field("_floorColliders", &Level::_floorColliders);
    t.Field("_charactersStack", &Level::_charactersStack);
    t.Field("_idScense", &Level::_idScense);
    t.Field("_charactersConfig", &Level::_charactersConfig);
    t.Field("_itemsConfig", &Level::_itemsConfig);
    t.Field("_mixer", &Level::_mixer);
}

void Level::OnCreate() {
    s_instance = engine::Ref<Level>(this);
    // Fetched here because Build asks the service whether themed shelf items belong in the room.
    _themeService = frame::AllServices::Container().Single<frame::IThemeService>();
}

void Level::Start() { Build(); }

void Level::Build() {
    if (_built) return;
    // Set at the top, so a second call, even one made during the build, returns at once. A repeat
    // would append the same kinds of objects to the lists again.
    _built = true;
    // Save ids in this room are a list index plus this base; At() subtracts it to get back to the
    // index.
    const int base = GetSceneId();
    engine::Ref<Level> self(this);

    // 1-2
    engine::Input::SetMultiTouchEnabled(true);
    _levelTransform = transform();
    _camera = engine::Camera::Main();
    // 3
    auto floors = GetComponent<SolidFloorsController>();
    // A component already on the room is kept, with its own settings; otherwise one is added, so
    // the next line has something to call.
    if (!floors) floors = object().AddComponent<SolidFloorsController>();
    floors->Initialize();
    // 4
    if (!_itemParent) _itemParent = transform().Find("Items");
    if (!_itemParent) {
        engine::Log::Warning("Level '" + object().Name() + "': no \"Items\" child; items live under the room");
        _itemParent = transform();
    }
    // From here on, items are made and parented under this transform, and AppendPropCells uses it
    // to tell props on items from props of the room.
    _itemParentInUse = _itemParent;
    // 5
    if (!_itemParent.object().GetComponent<ItemController>()) _itemParent.object().AddComponent<ItemController>();
    // 6
    _floorInUse = _floor;
    // 7
    auto click = GetComponent<ClickController>();
    if (!click) click = object().AddComponent<ClickController>();
    // The controller gets the room itself, while most of its lists are still to be filled.
    click->Initialize(self);
    // 8
    if (_charactersStack) _charactersStack->InitializeInsctance();
    // 9
    for (size_t i = 0; i < _generators.size(); ++i)
        if (_generators[i]) _generators[i]->Initialize(self, static_cast<int>(i) + base);
    // 10
    for (size_t i = 0; i < _floorColliders.size(); ++i)
        if (_floorColliders[i]) _floorColliders[i]->IdForSave = static_cast<int>(i) + base;
    // 11
    std::vector<engine::Ref<objects::Character>> shelfCharacters = GetCharacters();
    // Shelf characters go behind the scene's own, so the config does not move the ids of the
    // listed ones. If the base were 1000 and the scene listed three characters, those would get
    // 1000 to 1002 and the first shelf character 1003.
    _characters.insert(_characters.end(), shelfCharacters.begin(), shelfCharacters.end());
    // 12
    for (auto& character : std::vector(_characters))
        if (character) character->InitializeClothes(self);
    // 13
    for (size_t i = 0; i < _characters.size(); ++i)
        if (_characters[i]) _characters[i]->IdForSave = static_cast<int>(i) + base;
    // 14: over a copy, so a generator that registers what it makes cannot feed the walk.
    std::vector<objects::ItemData> generated;
    // The table is filtered by generator id: only records from base up to, but not including, base
    // + kIdsPerRoom belong to this room, and -1 means that no generator made the item.
    for (const auto& [id, record] : *objects::ItemSave::ItemDataTable())
        if (record.GeneratorId != -1 && record.GeneratorId >= base && record.GeneratorId < base + kIdsPerRoom)
            generated.push_back(record);
    for (const auto& record : generated) {
        // Turns the saved generator id back into an index: 1002 with a base of 1000 is generator
        // 2. A record whose generator is no longer in the list, or whose slot is empty, is passed
        // over.
        size_t index = static_cast<size_t>(record.GeneratorId - base);
        if (index >= _generators.size() || !_generators[index]) continue;
        auto item = _generators[index]->ForcedGenerate(record.GenerateParams);
        if (!item) continue;
        item->SetStartParent(_itemParentInUse);
        item->transform().SetParent(_itemParentInUse);
        _items.push_back(item);
    }
    // 15
    std::vector<engine::Ref<Cell>> vehicleCells;
    std::vector<engine::Ref<objects::Item>> shelfItems;
    // The cells of shelf vehicles are collected on the side here and join _cells further down,
    // before the cells get their ids.
    if (_itemsConfig) shelfItems = InstantiateShelfItems(_itemsConfig->GetItems(), vehicleCells);
    _items.insert(_items.end(), shelfItems.begin(), shelfItems.end());
    // 16
    auto themed = InstantiateThemedItems();
    _items.insert(_items.end(), themed.begin(), themed.end());
    // 17
    auto hats = InstantiateCharacterHats(_characters);
    _items.insert(_items.end(), hats.begin(), hats.end());
    // 18
    _cells.insert(_cells.end(), vehicleCells.begin(), vehicleCells.end());
    AppendPropCells();
    for (size_t i = 0; i < _cells.size(); ++i)
        if (_cells[i]) _cells[i]->IdForSave = static_cast<int>(i) + base;
    // 19
    for (size_t i = 0; i < _items.size(); ++i) {
        // A null slot gets no id but keeps its place, so the items after it are numbered as if it
        // were filled.
        if (!_items[i]) continue;
        // The whole list is initialized and numbered before the loops below hand over to saves and
        // connectors, so no save step runs while some item still lacks its id.
        _items[i]->Initialize(false);
        _items[i]->IdForSave = static_cast<int>(i) + base;
    }
    // 20
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i]) _items[i]->InitializeItemSave(static_cast<int>(i) + base, self);
    // 21
    for (auto& item : _items)
        if (item) item->InitializeConnector();
    // 22
    for (auto& item : shelfItems) {
        if (!item) continue;
        auto state = objects::ItemSave::GetItemData(item->IdForSave).TypeState;
        // Shelf items were made inactive. Those with no saved state, or saved as in the shelf,
        // stay that way; the rest had been taken out and are brought back into the room here.
        if (state == objects::TypeSaveState::None || state == objects::TypeSaveState::InShelf) continue;
        if (auto vehicle = item->GetComponent<shelf::TransportInShelf>()) {
            // The saved position is put back before SetTransport starts, and that task is not
            // awaited.
            item->transform().SetLocalPosition(objects::ItemSave::GetItemData(item->IdForSave).LocalPosition);
            engine::Forget(vehicle->SetTransport(false));
        } else {
            item->object().SetActive(true);
        }
    }
    // 23
    if (auto stack = objects::CharactersStack::Instance()) stack->Initialize();
    // 24
    for (size_t i = 0; i < _characters.size(); ++i)
        if (_characters[i]) _characters[i]->InitializeCharacterSave(static_cast<int>(i) + base, self);
    // 25
    for (auto& character : shelfCharacters) {
        if (!character) continue;
        // The same rule as for shelf items: a character is shown only if its record says it had
        // left the shelf.
        auto state = objects::CharacterSave::GetCharacterData(character->IdForSave).TypeState;
        if (state != objects::TypeSaveStateCharacter::None && state != objects::TypeSaveStateCharacter::InShelf)
            character->object().SetActive(true);
    }
    // 26
    _onInitialized.Invoke();
    // 27
    Startup();
    engine::Log::Message("Room built: " + object().Name() + " (" + std::to_string(_items.size()) + " items, " +
                         std::to_string(_characters.size()) + " characters)");
}

std::vector<engine::Ref<objects::Character>> Level::GetCharacters() {
    std::vector<engine::Ref<objects::Character>> result;
    if (!_charactersConfig) return result;
    // Build calls InitializeInsctance on the stack before this, so the characters can be made
    // under it. Without a stack they go under the room.
    auto stack = objects::CharactersStack::Instance();
    engine::Transform parent = stack ? stack->transform() : transform();
    for (const auto& characterTemplate : _charactersConfig->GetCharacters()) {
        engine::Object made = characterTemplate.Instantiate(parent);
        if (!made) continue;
        // Switched off at once, so the character stays hidden until the build has read its saved
        // state and decides to show it.
        made.SetActive(false);
        auto character = made.GetComponent<objects::Character>();
        if (!character) continue;
        result.push_back(character);
        if (stack) stack->AddCharacter(character);
    }
    return result;
}

std::vector<engine::Ref<objects::Item>> Level::InstantiateShelfItems(const std::vector<engine::TemplateRef>& shelfItems,
                                                                      std::vector<engine::Ref<Cell>>& cells) {
    std::vector<engine::Ref<objects::Item>> result;
    // Without a theme service the theme counts as off.
    bool themedOn = _themeService && _themeService->IsHalloweenOn();
    for (const auto& itemTemplate : shelfItems) {
        // The mark is read on the template's copy: made inactive at once, it never runs.
        engine::Object made = itemTemplate.Instantiate(_itemParentInUse);
        if (!made) continue;
        made.SetActive(false);
        // A marked item outside its theme is destroyed and takes no place in the list.
        if (made.GetComponent<ThemedMark>() && !themedOn) {
            engine::Object::Destroy(made);
            continue;
        }
        auto item = made.GetComponent<objects::Item>();
        if (!item) continue;
        result.push_back(item);
        if (auto vehicle = made.GetComponent<shelf::TransportInShelf>()) {
            // The vehicle is initialized before it is asked for its cell. That cell goes out
            // through the second parameter, and a vehicle without one adds nothing.
            vehicle->Initialize();
            if (auto cell = vehicle->TransportCellInScene()) cells.push_back(cell);
        }
    }
    return result;
}

std::vector<engine::Ref<objects::Item>> Level::InstantiateThemedItems() {
    std::vector<engine::Ref<objects::Item>> result;
    for (auto& themed : object().GetComponentsInChildren<ThemedItem>(false)) {
        if (!themed) continue;
        // A failed load is logged by the placeholder and leaves no slot in the list.
        if (auto item = themed->LoadItem()) result.push_back(item);
    }
    return result;
}

std::vector<engine::Ref<objects::Item>> Level::InstantiateCharacterHats(const std::vector<engine::Ref<objects::Character>>& characters) {
    std::vector<engine::Ref<objects::Item>> result;
    for (const auto& character : characters) {
        // A character with no default hat set adds nothing, so the result can be shorter than the
        // list of characters.
        if (!character || !character->DefaultHat.IsSet()) continue;
        engine::Object made = character->DefaultHat.Instantiate(_itemParentInUse);
        if (!made) continue;
        if (auto hat = made.GetComponent<objects::Item>()) result.push_back(hat);
    }
    return result;
}

void Level::Startup() {
    float music = frame::AppPlayerPrefs::GetFloat(frame::AppSection::Core, frame::AppStorageKey::MusicVolume, 1);
    // At volume 0 no source is started at all; otherwise one of the listed sources is picked at
    // random.
    if (music != 0 && !_bgMusics.empty()) {
        auto& source = _bgMusics[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_bgMusics.size())))];
        if (source) source->Play();
    }
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    // An eighth of the screen width in pixels: 1920 gives 240.
    _offsetFromEdge = width * 0.125f;
    // The scroll limit below is half the room less half the view. The view's width is first scaled
    // to a height of 1080: a 1920 x 1080 screen gives 1920 / 200 = 9.6, so a room of length 30
    // gets a _maxX of 15 - 9.6 = 5.4. A room of length 18 would give -0.6 and is held at 0.
    _halfLength = _length * 0.5f;
    // A room narrower than the view does not scroll: its limits never cross.
    _maxX = std::max(0.0f, _halfLength - (width * 1080.0f / height) / 200.0f);
    _newPosition = transform().Position();
    CreateBorders();
    StartTimer();
    SetMixerLevels();
}

void Level::SetMixerLevels() {
    float sfx = frame::AppPlayerPrefs::GetFloat(frame::AppSection::Core, frame::AppStorageKey::SfxVolume, 1);
    float music = frame::AppPlayerPrefs::GetFloat(frame::AppSection::Core, frame::AppStorageKey::MusicVolume, 1);
    auto mixer = _mixer.Get();
    if (!mixer) return;
    // Only the two end values are written: 0 sets the parameter to -80 and 1 sets it to 0. A
    // volume in between, such as 0.5, leaves the mixer as it is. The sound parameter below follows
    // the same rule.
    if (music == 0) mixer->SetFloat(s_musicExposedParameter, -80);
    else if (music == 1) mixer->SetFloat(s_musicExposedParameter, 0);
    if (sfx == 0) mixer->SetFloat(s_soundExposedParameter, -80);
    else if (sfx == 1) mixer->SetFloat(s_soundExposedParameter, 0);
}

template <typename T>
engine::Ref<T> Level::At(const std::vector<engine::Ref<T>>& list, int id, const char* what) const {
    // Reverses the numbering done in Build. With a base of 1000 and five entries, id 1004 gives
    // index 4, while 999 gives -1 and 1005 gives 5, and both are refused with an error in the log.
    // A null slot inside the range comes back as an empty reference without a log entry, so
    // callers have to check the result either way.
    long index = static_cast<long>(id) - GetSceneId();
    if (index < 0 || index >= static_cast<long>(list.size())) {
        engine::Log::Error(std::string("Level: no ") + what + " with save id " + std::to_string(id));
        return {};
    }
    return list[static_cast<size_t>(index)];
}

engine::Ref<objects::Item> Level::GetItem(int id) const { return At(_items, id, "item"); }

engine::Ref<objects::Character> Level::GetCharacter(int id) const {
    engine::Log::Message("SetHat get " + std::to_string(id));
    return At(_characters, id, "character");
}

// The props placed from templates cannot be listed by the scene: the cells their props list follow
// the listed ones in the order of the room's tree, so an item left in one finds it again next visit.
// Passing cells, which write no record, stay out, and so do the cells of props on items.
void Level::AppendPropCells() {
    std::set<uint64_t> listed;
    // Packs a cell's identity into one number, the index in the upper 32 bits and the generation
    // in the lower: index 2 with generation 3 becomes 8589934595. A slot used again under a new
    // generation therefore gets a different key.
    auto key = [](const engine::Ref<Cell>& cell) { return (static_cast<uint64_t>(cell.Id().index) << 32) | cell.Id().generation; };
    // Cells the scene or a vehicle already supplied are marked first, so the walk over the props
    // cannot add them a second time.
    for (const auto& cell : _cells)
        if (cell) listed.insert(key(cell));
    for (const auto& prop : object().GetComponentsInChildren<EventObject>(true)) {
        // Props on items come and go with the items.
        if (!prop || (_itemParentInUse && prop->transform().IsChildOf(_itemParentInUse))) continue;
        for (int i = 0; i < prop->GetCellsLength(); ++i) {
            auto cell = prop->GetCell(i);
            // The insert is both test and record: its second value is false when the key is
            // already there, so a cell shared by two props is added once, at the place of the
            // first.
            if (!cell || cell->IgnoresItemSave() || !listed.insert(key(cell)).second) continue;
            _cells.push_back(cell);
        }
    }
}

engine::Ref<Cell> Level::GetCell(int id) const { return At(_cells, id, "cell"); }
engine::Ref<FloorCollider> Level::GetSeat(int id) const { return At(_floorColliders, id, "seat"); }

// Appends and does nothing more: no id, no save set-up and no check for duplicates.
void Level::AddItem(engine::Ref<objects::Item> item) { _items.push_back(item); }

void Level::AddGeneratedItem(engine::Ref<objects::Item> item, const objects::ItemGenerateParams& generateParams, int idGenerator) {
    if (!item) return;
    // This is the id of the slot that the push_back at the end will fill: with 12 items and a base
    // of 1000 it is 1012. Nothing else may join _items in between, or id and index would no longer
    // match.
    int id = static_cast<int>(_items.size()) + GetSceneId();
    item->IdForSave = id;
    item->IdSaveForRemowe = id;
    item->Initialize(true);
    item->InitializeItemSave(id, engine::Ref<Level>(this));
    // InitializeItemSave must have run, since the result of GetItemSave is used unchecked. The
    // generator id and parameters stored here are what Build needs to make the item again through
    // ForcedGenerate.
    item->GetItemSave()->SaveGeneratedItem(generateParams, idGenerator);
    _items.push_back(item);
}

void Level::RemoweGeneratedItem(engine::Ref<objects::Item> item) { std::erase(_items, item); }

// Empties the listed cells that hold this very character and leaves cells with other characters
// alone. A null character changes nothing.
void Level::RemoveCharacterFromCellsExcept(engine::Ref<objects::CharacterDrag> character) {
    for (auto& cell : _cells)
        if (cell && character && cell->GetCharacter() == character) cell->SetCharacterOnStart({});
}

void Level::AddMiniGame(engine::Ref<MiniGame> miniGame) {
    if (!miniGame) return;
    // A game is registered once at most, so that CheckGamesIsComplited does not count it twice.
    if (std::find(_miniGames.begin(), _miniGames.end(), miniGame) == _miniGames.end()) _miniGames.push_back(miniGame);
}

bool Level::CheckGamesIsComplited() {
    int done = static_cast<int>(std::count_if(_miniGames.begin(), _miniGames.end(),
                                              [](const engine::Ref<MiniGame>& g) { return g && g->IsComplited(); }));
    // Two finished games are enough, however many are registered. The call does more than answer:
    // each time it returns true it also adds to the rating score, if that service exists.
    if (done < 2) return false;
    if (auto rateUs = services::RateUs::instance) rateUs->IncreamentScore(1);
    return true;
}

void Level::OnTapItem() {
    // The count goes up before the comparison, so the grab that reaches kGrabsForScore is the one
    // that scores. If the limit were 3, grabs 3, 6 and 9 would score. The count restarts even when
    // there is no rating service.
    if (++_tapedItemsCount < kGrabsForScore) return;
    if (auto rateUs = services::RateUs::instance) rateUs->IncreamentScore(1);
    _tapedItemsCount = 0;
}

void Level::AddActiveItem(engine::Ref<BaseInteractable> item) {
    if (!item) return;
    // Each item is held once, so a single RemoveActiveItem is enough to take it out.
    if (std::find(_activeItems.begin(), _activeItems.end(), item) == _activeItems.end()) _activeItems.push_back(item);
}

void Level::RemoveActiveItem(engine::Ref<BaseInteractable> item) { std::erase(_activeItems, item); }

engine::Ref<BaseInteractable> Level::GetActiveItem(int index) const {
    // An index outside the list gives an empty reference. Removing an item moves the later ones
    // down by one, so an index should not be kept across a removal.
    if (index < 0 || index >= GetActiveItemsCount()) return {};
    return _activeItems[static_cast<size_t>(index)];
}

}  // namespace world
