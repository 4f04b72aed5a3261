#pragma once
#include <climits>
#include <map>
#include <memory>

#include "engine/core/Math.h"
#include "objects/ItemGenerateParams.h"

namespace objects {

enum class TypeSaveState { None = 0, Floor = 1, Cell = 2, Connecting = 3, Arm = 4, Hat = 5, Clothes = 6, InShelf = 7 };

// One item's record in the save store.
struct ItemData {
    engine::Vector3 LocalPosition;
    int CellId = INT_MAX;
    int ConnetId = INT_MAX;
    int CharacterId = INT_MAX;
    TypeSaveState TypeState = TypeSaveState::None;
    int GeneratorId = -1;
    ItemGenerateParams GenerateParams;
};

using ItemTable = std::map<int, ItemData>;

// The item records of the active save set, under "ItemSave".
class ItemSave {
public:
    static constexpr const char* kSaveKey = "ItemSave";

    // The table of the active set, created empty on first use.
    static std::shared_ptr<ItemTable> ItemDataTable();
    // The record of a save identifier; a blank record when there is none.
    static ItemData GetItemData(int id);
    static void SetItemData(int id, const ItemData& data);
};

}  // namespace objects
