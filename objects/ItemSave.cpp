#include "objects/ItemSave.h"

#include "frame/services/AllServices.h"
#include "frame/services/ISaveService.h"

namespace objects {

std::shared_ptr<ItemTable> ItemSave::ItemDataTable() {
    auto save = frame::AllServices::Container().Single<frame::ISaveService>();
    if (!save) return std::make_shared<ItemTable>();
    auto table = save->Get<std::shared_ptr<ItemTable>>(kSaveKey, nullptr);
    if (!table) {
        table = std::make_shared<ItemTable>();
        save->Set(kSaveKey, table);
    }
    return table;
}

ItemData ItemSave::GetItemData(int id) {
    auto table = ItemDataTable();
    auto found = table->find(id);
    return found == table->end() ? ItemData{} : found->second;
}

void ItemSave::SetItemData(int id, const ItemData& data) { (*ItemDataTable())[id] = data; }

}  // namespace objects
