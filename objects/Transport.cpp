#include "objects/Transport.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "world/Cell.h"

namespace objects {

ENGINE_REGISTER(Transport, "Sandbox.Gameplay.Transport.Transport") {
    t.Base<world::EventObject>();
    t.Field("_setUpSound", &Transport::_setUpSound);
    t.Field("_disabledTile", &Transport::_disabledTile);
}

engine::Ref<world::IObjectLayer> Transport::ObjectLayer() {
    if (!_objectLayer) _objectLayer = GetComponent<world::IObjectLayer>();
    return _objectLayer;
}

void Transport::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    if (!cell) return;
    if (auto layer = ObjectLayer()) cell->SetLayer(layer->SortingOrder());
    _character = cell->object().GetComponentInChildren<Character>(true);
    if (!_character) return;
    SetupCharacter();
    cell->SwitchCollider(false);
    auto clip = _setUpSound.Get();
    if (!clip) return;
    // A source of its own, so the seating sound never cuts the vehicle's other sounds.
    auto source = object().AddComponent<engine::AudioSource>();
    source->PlayOneShot(clip);
    engine::Object::Destroy(source, clip->Length());
}


void Transport::SetupCharacter() {
    if (!_character) return;
    if (auto layer = ObjectLayer()) _character->ChangeLayerDrag(layer->SortingOrder());
    auto position = _character->transform().LocalPosition();
    _character->transform().SetLocalPosition({position.x, position.y, 0});
    if (_disabledTile) _character->ActivateTail(false);
}

void Transport::ClearCell(engine::Ref<world::Cell> cell) {
    if (!_character) return;
    if (_disabledTile) _character->ActivateTail(true);
    _character = {};
    if (cell) cell->SwitchCollider(true);
}

void Transport::ThrowCharacter() {
    if (_cells.empty() || !_cells[0]) return;
    auto seat = _cells[0];
    if (auto item = seat->GetItem()) {
        item->ThrowAway(0.3f, TypeForceDirection::Random, true);
    } else if (auto rider = seat->GetCharacter()) {
        if (auto character = rider->GetCharacter()) {
            character->RemoveFromTransport();
            // The seat forgets the rider and the rider's record leaves the vehicle, so the vehicle
            // takes riders again and a re-entry does not put the rider back into a shelved vehicle.
            seat->ClearCell(engine::Ref<CharacterDrag>(character));
            character->SaveLocalPosition();
        }
    }
    ClearCell(seat);
}

}  // namespace objects
