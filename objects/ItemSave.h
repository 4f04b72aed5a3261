#pragma once
#include <climits>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "objects/ItemGenerateParams.h"
#include "objects/TypeCharacter.h"

namespace world {
class Level;
}

namespace objects {

class Item;

enum class TypeSaveState { None = 0, Floor = 1, Cell = 2, Connecting = 3, Arm = 4, Hat = 5, Clothes = 6, InShelf = 7 };

// One item's record in the save store. INT_MAX in an id field means none.
struct ItemData {
    engine::Vector3 LocalPosition;
    int CellId = INT_MAX;
    int ConnetId = INT_MAX;
    int CharacterId = INT_MAX;
    objects::TypeArm TypeArm = objects::TypeArm::None;
    TypeSaveState TypeState = TypeSaveState::None;
    int GeneratorId = -1;
    ItemGenerateParams GenerateParams;
    bool operator==(const ItemData&) const = default;
};

using ItemTable = std::map<int, ItemData>;

// Writes one item's record in the active save set, under "ItemSave", whenever the item settles
// somewhere, and puts the item back from it while the room is built. Nothing is written until
// the room has given the item its save identifier.
class ItemSave : public engine::Component {
    ENGINE_REFLECT(ItemSave);

public:
    static constexpr const char* s_saveKey = "ItemSave";
    static constexpr const char* kSaveKey = s_saveKey;

    // The table of the active set, created empty on first use.
    static std::shared_ptr<ItemTable> ItemDataTable();
    // The record of a save identifier; a blank record when there is none.
    static ItemData GetItemData(int id);
    static void SetItemData(int id, const ItemData& data);

    // This item's record, added with the defaults when missing. Edited in place.
    ItemData& GetItemData();
    // Takes the save identifier, then restores the item's recorded place.
    void Initialize(int id, engine::Ref<Item> item, engine::Ref<world::Level> level);
    bool IsInit() const { return _isInit; }
    int Id() const { return _id; }

    void SaveLocalPosition(engine::Vector3 position);
    void SaveCell(int cellId);
    void SaveConnect(int connectId);
    void SaveInShelf();
    // A character's hand, head or body took the item.
    void SaveArm(int idCharacter, objects::TypeArm typeArm);
    void SaveHat(int idCharacter);
    void SaveClothes(int idCharacter);
    void SaveGeneratedItem(const ItemGenerateParams& generateParams, int id);

private:
    void Restore(engine::Ref<Item> item, engine::Ref<world::Level> level);
    void RestoreConnect(engine::Ref<Item> item, engine::Ref<world::Level> level, const ItemData& record);

    int _id = 0;
    bool _isInit = false;
    std::shared_ptr<ItemTable> _table;
};

}  // namespace objects
