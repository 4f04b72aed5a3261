#include "objects/CharacterSave.h"

#include "frame/services/AllServices.h"
#include "frame/services/ISaveService.h"

namespace objects {

std::shared_ptr<CharacterTable> CharacterSave::CharacterDataTable() {
    auto save = frame::AllServices::Container().Single<frame::ISaveService>();
    if (!save) return std::make_shared<CharacterTable>();
    auto table = save->Get<std::shared_ptr<CharacterTable>>(kSaveKey, nullptr);
    if (!table) {
        table = std::make_shared<CharacterTable>();
        save->Set(kSaveKey, table);
    }
    return table;
}

CharacterData CharacterSave::GetCharacterData(int id) {
    auto table = CharacterDataTable();
    auto found = table->find(id);
    return found == table->end() ? CharacterData{} : found->second;
}

void CharacterSave::SetCharacterData(int id, const CharacterData& data) { (*CharacterDataTable())[id] = data; }

}  // namespace objects
