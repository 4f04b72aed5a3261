/*
 * Switches a towel between three sprites in answer to its item's events and its cell. Being taken
 * in hand shows _alternative2, a cell under a Hanger shows _alternative1, and being put down or
 * thrown away brings back the towel's own sprite. Each switch hides the other two, so one look
 * shows at a time.
 */
#include "rooms/kitchen/Towel.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "rooms/kitchen/Hanger.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(Towel, "Sandbox.Gameplay.Kichen.Towel") {
    t.Base<objects::SpecialItem>();
    t.Field("_alternative1", &Towel::_alternative1);
    t.Field("_alternative2", &Towel::_alternative2);
    t.Field("_alternativePosition", &Towel::_alternativePosition);
}

void Towel::Start() {
    _item = GetComponent<objects::Item>();
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    Show(_alternative1, false, 0);
    Show(_alternative2, false, 0);
    if (!_item) return;
    _item->OnChangeLayer().Add(
        [this](int order) {
            if (_alternative1) _alternative1->SetSortingOrder(order);
            if (_alternative2) _alternative2->SetSortingOrder(order);
        },
        this);
    _item->OnSetArm().Add([this] { InHandLook(); }, this);
    _item->OnDownItem().Add([this](objects::Item&) { StandardLook(); }, this);
    _item->OnThrowAway().Add([this] { StandardLook(); }, this);
    // A towel already held at this point gets its hand look now, without waiting for the next
    // event.
    if (_item->InCharacter()) InHandLook();
}

void Towel::Show(engine::Ref<engine::SpriteRenderer>& renderer, bool show, int order) {
    if (!renderer) return;
    renderer->object().SetActive(show);
    if (!show) return;
    renderer->SetSortingOrder(order);
    // Both alternatives share this offset from their parent.
    renderer->transform().SetLocalPosition(_alternativePosition);
}

void Towel::InHandLook() {
    // The hand sprite takes over the sorting order of the towel's own sprite, or 0 without one.
    int order = _spriteRenderer ? _spriteRenderer->SortingOrder() : 0;
    if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
    Show(_alternative1, false, 0);
    Show(_alternative2, true, order);
}

void Towel::StandardLook() {
    if (_spriteRenderer) _spriteRenderer->SetEnabled(true);
    Show(_alternative1, false, 0);
    Show(_alternative2, false, 0);
}

void Towel::SetSpecialStatus(engine::Ref<world::Cell> cell) {
    // A cell outside a hanger leaves the current look unchanged.
    if (!cell || !cell->object().GetComponentInParent<Hanger>(true)) return;
    if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
    Show(_alternative2, false, 0);
    Show(_alternative1, true, cell->GetLayer());
}

void Towel::SetStandartStatus(engine::Ref<world::Cell>) { StandardLook(); }

}  // namespace kitchen
