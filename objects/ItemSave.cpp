/*
 * Keeps one record per item in a table shared through the save service, and rebuilds an item's
 * place from it. Initialize gives the item its id and restores it; before that the Save methods
 * return without writing. Each of those that records a place sets its own fields and TypeState,
 * leaving the other fields as they were. A record can therefore hold ids of former places, and
 * TypeState tells which one counts.
 */
#include "objects/ItemSave.h"

#include "engine/scene/Reflection.h"
#include "frame/services/AllServices.h"
#include "frame/services/ISaveService.h"
#include "engine/core/Log.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "world/Cell.h"
#include "world/Level.h"

namespace objects {

ENGINE_REGISTER(ItemSave, "Sandbox.Gameplay.Items.ItemSave") {}

// Without a save service each call returns a new table that no store holds. With one, records are
// edited through the shared pointer and not passed to Set again, so the store must keep this same
// table.
std::shared_ptr<ItemTable> ItemSave::ItemDataTable() {
    auto save = frame::AllServices::Container().Single<frame::ISaveService>();
    if (!save) return std::make_shared<ItemTable>();
    auto table = save->Get<std::shared_ptr<ItemTable>>(s_saveKey, nullptr);
    if (!table) {
        table = std::make_shared<ItemTable>();
        save->Set(s_saveKey, table);
    }
    return table;
}

ItemData ItemSave::GetItemData(int id) {
    auto table = ItemDataTable();
    auto found = table->find(id);
    // Looks up with find, not with [], so asking for an unknown id adds no record.
    return found == table->end() ? ItemData{} : found->second;
}

void ItemSave::SetItemData(int id, const ItemData& data) { (*ItemDataTable())[id] = data; }

ItemData& ItemSave::GetItemData() {
    // The active set is read afresh: the themed switch may have changed it since the last write.
    _table = ItemDataTable();
    // The reference stays good when other records are added, as map entries do not move, and
    // _table keeps the table alive meanwhile.
    return (*_table)[_id];
}

void ItemSave::Initialize(int id, engine::Ref<Item> item, engine::Ref<world::Level> level) {
    _id = id;
    // Set before Restore, so a Save call made while the item is being put back is already written.
    _isInit = true;
    Restore(item, level);
}

// Applies the position first, then the cell, the stack and the character. Example: an item saved
// in cell 4 and later dropped on the floor has CellId 4 and TypeState Floor, so it is taken out of
// its start cell and not put into cell 4.
void ItemSave::Restore(engine::Ref<Item> item, engine::Ref<world::Level> level) {
    auto table = ItemDataTable();
    auto found = table->find(_id);
    if (found == table->end() || !item || !level) return;
    // A copy, because a Save call set off by the steps below would otherwise change the record
    // halfway through.
    const ItemData record = found->second;
    if (auto parent = level->ItemParent()) item->transform().SetParent(parent, false);
    item->transform().SetLocalPosition(record.LocalPosition);
    item->CalculateLayer();
    if (record.CellId != INT_MAX) {
        // The cell that holds the item now lets go before the recorded one takes it, or the item
        // would sit in two cells.
        for (const auto& cell : level->Cells()) {
            if (cell && cell->GetItem() == item) {
                cell->SetItemOnStart({});
                break;
            }
        }
        if (auto cell = level->GetCell(record.CellId)) {
            if (record.TypeState == TypeSaveState::Cell)
                cell->SetItemOnStart(item);
            else if (cell->GetItem() == item)
                cell->SetItemOnStart({});
        }
    }
    // Called for every state, since an item that is no longer stacked must also leave its old
    // stack.
    RestoreConnect(item, level, record);
    if (record.CharacterId != INT_MAX) {
        if (auto character = level->GetCharacter(record.CharacterId)) {
            if (record.TypeState == TypeSaveState::Arm) character->SetItemOnStart(item, record.TypeArm);
            else if (record.TypeState == TypeSaveState::Hat) character->SetHatOnStart(item);
            else if (record.TypeState == TypeSaveState::Clothes) character->SetClothesOnStart(item);
            // That hand's start slot is emptied only of this item: another item restored into
            // the same hand before it must stay there.
            else if ((record.TypeArm == TypeArm::Left ? character->_itemLeftOnStart : character->_itemRightOnStart) == item)
                character->SetItemOnStart({}, record.TypeArm);
        }
    }
    if (record.TypeState == TypeSaveState::InShelf && !item->IsShelfItem) item->object().SetActive(false);
}

// Finds the connector the record names, releases the item from the others, then links it. When the
// state is not Connecting, the id is -1 or INT_MAX, or the lower item is not found, target stays
// empty and every connector holding the item lets go.
void ItemSave::RestoreConnect(engine::Ref<Item> item, engine::Ref<world::Level> level, const ItemData& record) {
    bool linked = record.TypeState == TypeSaveState::Connecting && record.ConnetId != -1 && record.ConnetId != INT_MAX;
    engine::Ref<ItemConnector> target;
    if (linked) {
        if (auto lower = level->GetItem(record.ConnetId)) target = lower->GetItemConnector();
    }
    // The record alone says where the item is: any other stack that the scene or an older
    // record put it on lets go, so no two connectors build a link to it.
    for (const auto& other : level->Items()) {
        if (!other) continue;
        auto connector = other->GetItemConnector();
        if (!connector || connector == target || connector->AttachedItem() != item) continue;
        // An initialized connector is left through the item; one not yet initialized only has its
        // start slot emptied.
        if (connector->IsInitialized())
            item->LeaveStack();
        else
            connector->SetItemOnStart({});
    }
    // Comes after the loop, so that leaving an old stack cannot undo the new link.
    if (target) target->SetItemOnStart(item);
}

// The only Save method that changes LocalPosition; an item saved in a cell keeps its last floor
// position.
void ItemSave::SaveLocalPosition(engine::Vector3 position) {
    if (!_isInit) return;
    ItemData& record = GetItemData();
    record.LocalPosition = position;
    record.TypeState = TypeSaveState::Floor;
}

void ItemSave::SaveCell(int cellId) {
    if (!_isInit) return;
    ItemData& record = GetItemData();
    record.CellId = cellId;
    record.TypeState = TypeSaveState::Cell;
}

void ItemSave::SaveConnect(int connectId) {
    if (!_isInit) return;
    ItemData& record = GetItemData();
    record.ConnetId = connectId;
    record.TypeState = TypeSaveState::Connecting;
}

void ItemSave::SaveInShelf() {
    if (!_isInit) return;
    GetItemData().TypeState = TypeSaveState::InShelf;
}

void ItemSave::SaveArm(int idCharacter, objects::TypeArm typeArm) {
    if (!_isInit) return;
    ItemData& record = GetItemData();
    record.CharacterId = idCharacter;
    record.TypeArm = typeArm;
    record.TypeState = TypeSaveState::Arm;
}

void ItemSave::SaveHat(int idCharacter) {
    if (!_isInit) return;
    engine::Log::Message("SetHat save " + std::to_string(idCharacter));
    ItemData& record = GetItemData();
    record.CharacterId = idCharacter;
    record.TypeState = TypeSaveState::Hat;
}

void ItemSave::SaveClothes(int idCharacter) {
    if (!_isInit) return;
    ItemData& record = GetItemData();
    record.CharacterId = idCharacter;
    record.TypeState = TypeSaveState::Clothes;
}

// Leaves TypeState alone: where an item came from says nothing of where it is. Restore does not
// read these two fields.
void ItemSave::SaveGeneratedItem(const ItemGenerateParams& generateParams, int id) {
    if (!_isInit) return;
    ItemData& record = GetItemData();
    record.GenerateParams = generateParams;
    record.GeneratorId = id;
}

}  // namespace objects
