/*
 * Records where a character last settled and puts it back there. The records sit in one table,
 * keyed by save identifier, that the save service holds through a shared pointer, so an edit
 * through the pointer changes the stored table without another Set. TypeState decides which of the
 * other fields Restore uses beyond the position. The Save methods do nothing until Initialize has
 * set the identifier.
 */
#include "objects/CharacterSave.h"

#include "engine/scene/Reflection.h"
#include "frame/services/AllServices.h"
#include "frame/services/ISaveService.h"
#include "objects/Character.h"
#include "world/Cell.h"
#include "world/Level.h"

namespace objects {

ENGINE_REGISTER(CharacterSave, "Sandbox.Gameplay.Characters.CharacterSave") {}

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

// Looks up with find rather than the index operator, so reading an unknown identifier adds no
// record. The result is a copy.
CharacterData CharacterSave::GetCharacterData(int id) {
    auto table = CharacterDataTable();
    auto found = table->find(id);
    return found == table->end() ? CharacterData{} : found->second;
}

void CharacterSave::SetCharacterData(int id, const CharacterData& data) { (*CharacterDataTable())[id] = data; }

CharacterData& CharacterSave::GetCharacterData() {
    // The active set is read afresh: the themed switch may have changed it since the last write.
    auto table = CharacterDataTable();
    return (*table)[_id];
}

void CharacterSave::Initialize(int id, engine::Ref<Character> character, engine::Ref<world::Level> level) {
    _id = id;
    // Set before Restore, so a save triggered while the character is being put back is written
    // too.
    _isInit = true;
    Restore(character, level);
}

void CharacterSave::Restore(engine::Ref<Character> character, engine::Ref<world::Level> level) {
    auto table = CharacterDataTable();
    auto found = table->find(_id);
    if (found == table->end() || !character) return;
    // A copy, so the values stay as read even if a call below saves this character again.
    const CharacterData record = found->second;
    character->transform().SetLocalPosition(record.LocalPosition);
    // A lower position gives a higher layer: y = 2 gives 500 and y = -3 gives 1000. The world
    // position is read, after the local one has been set.
    character->ChangeLayer(static_cast<int>((7 - character->transform().Position().y) * 100));
    character->StopSitAnim();
    if (level) level->RemoveCharacterFromCellsExcept(character);
    switch (record.TypeState) {
        // If the saved cell or seat is not found, the character simply stays at the restored
        // position.
        case TypeSaveStateCharacter::Cell:
            if (auto cell = level ? level->GetCell(record.IdCell) : engine::Ref<world::Cell>{})
                cell->SetCharacterOnStart(character);
            break;
        case TypeSaveStateCharacter::OnSeat:
            if (auto seat = level ? level->GetSeat(record.IdSeat) : engine::Ref<world::FloorCollider>{})
                character->SeatOnStart(seat, record.OffsetX);
            break;
        case TypeSaveStateCharacter::InShelf:
            if (!character->IsShelfCharacter) character->object().SetActive(false);
            break;
        default:
            break;
    }
}

void CharacterSave::SaveLocalPosition() {
    if (!_isInit) return;
    CharacterData& record = GetCharacterData();
    record.LocalPosition = transform().LocalPosition();
    record.TypeState = TypeSaveStateCharacter::Floor;
}

// LocalPosition is left alone, so it still holds the last floor position, which Restore applies
// before seating the character.
void CharacterSave::SaveSeat(int id, float offsetX) {
    if (!_isInit) return;
    CharacterData& record = GetCharacterData();
    record.IdSeat = id;
    record.OffsetX = offsetX;
    record.TypeState = TypeSaveStateCharacter::OnSeat;
}

void CharacterSave::SaveCell(int cellId) {
    if (!_isInit) return;
    CharacterData& record = GetCharacterData();
    record.IdCell = cellId;
    record.TypeState = TypeSaveStateCharacter::Cell;
}

// Changes the state alone; older seat and cell values remain in the record, but Restore does not
// read them in this state.
void CharacterSave::SaveInShelf() {
    if (!_isInit) return;
    GetCharacterData().TypeState = TypeSaveStateCharacter::InShelf;
}

}  // namespace objects
