/*
 * Switches a garment between its standard picture and its hanger look, and reshapes its box
 * collider to match. Init records the collider's original shape and subscribes to the item's down,
 * up and layer events; the down and up events then drive the carried look. SetSpecialStatus hangs
 * the garment in a cell and listens for a throw-away, which brings it back through
 * SetStandartStatus. The two looks share one collider and one hanger, so a change of look has to
 * go with the matching collider call.
 */
#include "objects/Clothes.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "world/Cell.h"

namespace objects {

ENGINE_REGISTER(Clothes, "Sandbox.Gameplay.Items.Clothes") {
    t.Base<SpecialItem>();
    t.Field("_standard", &Clothes::_standard);
    t.Field("_alternative", &Clothes::_alternative);
    t.Field("_item", &Clothes::_item);
    t.Field("_boxCollider", &Clothes::_boxCollider);
    t.Field("_verticalPosition", &Clothes::_verticalPosition);
    t.Field("_alternativePosition", &Clothes::_alternativePosition);
}

void Clothes::Init() {
    // The flag is set before the collider check, so a garment without a box collider is not tried
    // again and gets no subscriptions.
    if (_isInit) return;
    _isInit = true;
    if (!InitBoxCollider()) return;
    if (!_item) _item = GetComponent<Item>();
    if (!_standard) _standard = GetComponent<engine::SpriteRenderer>();
    // Collected while the hanger is still active, because it is switched off two lines below and
    // the search is told to leave inactive parts out.
    if (auto hanger = Hanger()) childAlternativeRenderers = hanger.object().GetComponentsInChildren<engine::SpriteRenderer>(false);
    EnabledHanger(false);
    if (auto hanger = Hanger()) hanger.object().SetActive(false);
    if (!_item) return;
    _item->OnDownItem().Add([this](Item&) { OnDownItem(); }, this);
    _item->OnUpItem().Add([this](Item&) { OnUptem(); }, this);
    _item->OnChangeLayer().Add([this](int layer) { OnLayerChenget(layer); }, this);
}

bool Clothes::InitBoxCollider() {
    if (!_boxCollider) _boxCollider = GetComponent<engine::BoxCollider>();
    if (!_boxCollider) {
        engine::Log::Error("Clothes supports only box colliders!");
        return false;
    }
    // Later sizes are worked out from this first shape and not from the current one, so repeated
    // switches do not add up.
    _initialBoxColliderOffset = _boxCollider->Offset();
    _initialBoxColliderSize = _boxCollider->Size();
    return true;
}

void Clothes::OnDownItem() {
    if (auto hanger = Hanger(); hanger && _item) {
        hanger.SetParent(_item->transform(), false);
        hanger.SetLocalPosition({0, _verticalPosition, 0});
    }
    SetAlternativeActive(true);
    AdjustColliderForAlternative();
}

// Item raises its up event before it chooses where to land, so a cell that takes the garment
// afterwards starts from the standard look.
void Clothes::OnUptem() {
    SetAlternativeActive(false);
    AdjustColliderForStandart();
    EnabledHanger(false);
}

void Clothes::SetAlternativeActive(bool active) {
    // The standard picture is hidden through its alpha, so its renderer stays enabled.
    if (_standard) _standard->SetColor({1, 1, 1, active ? 0.0f : 1.0f});
    if (auto hanger = Hanger()) hanger.object().SetActive(active);
}

void Clothes::AdjustColliderForAlternative() {
    if (!_boxCollider) return;
    // The box grows upwards from local height 0: an original height of 2 becomes 3 with the offset
    // at 1.5, half of the new height.
    _boxCollider->SetSize({_initialBoxColliderSize.x, _initialBoxColliderSize.y * 1.5f});
    _boxCollider->SetOffset({_initialBoxColliderOffset.x, _initialBoxColliderSize.y * 0.75f});
}

void Clothes::AdjustColliderForStandart() {
    if (!_boxCollider) return;
    _boxCollider->SetSize(_initialBoxColliderSize);
    _boxCollider->SetOffset(_initialBoxColliderOffset);
}

void Clothes::AdjustColliderForSpecialStatus() {
    if (!_boxCollider) return;
    _boxCollider->SetOffset(_initialBoxColliderOffset);
    _boxCollider->SetSize({kSpecialWidth, kSpecialHeight});
}

// _alternative is left out because SetAlternativeActive shows and hides it with the whole hanger
// object.
void Clothes::EnabledHanger(bool isEnabled) {
    for (auto& renderer : childAlternativeRenderers)
        if (renderer && renderer != _alternative) renderer->SetEnabled(isEnabled);
}

void Clothes::ChengeLayerHanger(int layer) {
    for (auto& renderer : childAlternativeRenderers)
        if (renderer && renderer != _alternative) renderer->SetSortingOrder(layer);
    // Parts after the first of their parent draw over it.
    for (auto& renderer : childAlternativeRenderers)
        if (renderer && renderer->transform().SiblingIndex() != 0) renderer->SetSortingOrder(layer + 5);
}

void Clothes::OnLayerChenget(int layer) {
    // The child count lifts the garment above the hanger's base order: layer 1200 with 3 children
    // gives 1203.
    if (_alternative) _alternative->SetSortingOrder(layer + HangerChildren());
    ChengeLayerHanger(layer);
}

void Clothes::SetSpecialStatus(engine::Ref<world::Cell> cell) {
    SetAlternativeActive(true);
    AdjustColliderForSpecialStatus();
    // Without a cell the orders start from 0 and the hanger stays under its present parent.
    int cellLayer = cell ? cell->GetLayer() : 0;
    if (_alternative) _alternative->SetSortingOrder(cellLayer + HangerChildren());
    EnabledHanger(true);
    ChengeLayerHanger(cellLayer);
    if (auto hanger = Hanger(); hanger && cell) {
        hanger.SetParent(cell->transform(), false);
        hanger.SetLocalPosition(_alternativePosition);
    }
    // The token is tested so that a second call does not subscribe twice.
    if (_item && !_throwAwayToken) _throwAwayToken = _item->OnThrowAway().Add([this] { ThrowAway(); }, this);
}

// The cell is not used, which lets ThrowAway pass an empty one. On a throw-away this runs from
// inside the very event it unsubscribes from.
void Clothes::SetStandartStatus(engine::Ref<world::Cell>) {
    SetAlternativeActive(false);
    AdjustColliderForStandart();
    if (auto hanger = Hanger(); hanger && _item) hanger.SetParent(_item->transform(), false);
    EnabledHanger(false);
    if (_item && _throwAwayToken) _item->OnThrowAway().Remove(_throwAwayToken);
    _throwAwayToken = 0;
}

void Clothes::OnDestroy() {
    if (!_item) return;
    _item->OnThrowAway().RemoveAllOf(this);
    _item->OnDownItem().RemoveAllOf(this);
    _item->OnUpItem().RemoveAllOf(this);
    _item->OnChangeLayer().RemoveAllOf(this);
}

}  // namespace objects
