/*
 * Takes in items and characters, places an item where the cell wants it, and reports each change
 * to the event object. For items the order matters: CheckItem rates the fit and stores it, SetItem
 * takes and moves the item, and OnSetItem reports that stored fit once the item is in place.
 * ClearCell undoes this and reports the cell empty. Characters skip the rating and always report
 * FilledFalse. The starting methods bring authored contents through the same steps with isStart
 * set.
 */
#include "world/Cell.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "objects/Character.h"
#include "objects/CharacterDrag.h"
#include "objects/Item.h"
#include "world/EventObject.h"

namespace world {

ENGINE_REGISTER(Cell::Color, "Sandbox.Gameplay.Cell+Color") {
    t.Field("typeColor", &Cell::Color::typeColor);
    t.Field("onlyTrueObject", &Cell::Color::onlyTrueObject);
}
ENGINE_REGISTER(Cell::Shape, "Sandbox.Gameplay.Cell+Shape") {
    t.Field("typeShape", &Cell::Shape::typeShape);
    t.Field("onlyTrueObject", &Cell::Shape::onlyTrueObject);
}
ENGINE_REGISTER(Cell::Tag, "Sandbox.Gameplay.Cell+Tag") {
    t.Field("typeTag", &Cell::Tag::typeTag);
    t.Field("onlyTrueObject", &Cell::Tag::onlyTrueObject);
}

ENGINE_REGISTER(Cell, "Sandbox.Gameplay.Cell") {
    t.Field("_color", &Cell::_color);
    t.Field("_shape", &Cell::_shape);
    t.Field("_tag", &Cell::_tag);
    t.Field("_maxSize", &Cell::_maxSize);
    t.Field("_typePosition", &Cell::_typePosition);
    t.Field("_layer", &Cell::_layer);
    t.Field("_ignoreItemSave", &Cell::_ignoreItemSave);
    t.Field("_attractObject", &Cell::_attractObject);
    t.Field("_isOffReplace", &Cell::_isOffReplace);
    t.Field("_item", &Cell::_item);
    t.Field("_character", &Cell::_character);
    t.Field("_isOnlyForCharacter", &Cell::_isOnlyForCharacter);
    t.Field("_isSitting", &Cell::_isSitting);
    t.Field("_attractCharacterToCell", &Cell::_attractCharacterToCell);
    t.Field("_triggerDistance", &Cell::_triggerDistance);
    t.Field("_throwItemsForCharacters", &Cell::_throwItemsForCharacters);
    t.Field("_dontDivideItem", &Cell::_dontDivideItem);
    t.Field("_isS", &Cell::_isS);
    t.Field("_prohibitCharacterFromTakingItems", &Cell::_prohibitCharacterFromTakingItems);
}

namespace {

// The shared rule of the three criteria: None or an equal value passes; a different one lowers
// the fit, or refuses when only a true object will do.
template <typename T>
bool CheckValue(Cell::TypeItem& fit, T wanted, T value, bool onlyTrueObject) {
    // The fit is only ever lowered: if the colour differs and the shape and tag then match, the
    // result stays at True and does not return to Perfect.
    if (wanted == T::None || wanted == value) return true;
    if (onlyTrueObject) return false;
    fit = Cell::TypeItem::True;
    return true;
}

}  // namespace

bool Cell::Color::Check(TypeItem& fit, TypeColor value) const { return CheckValue(fit, typeColor, value, onlyTrueObject); }
bool Cell::Shape::Check(TypeItem& fit, TypeShape value) const { return CheckValue(fit, typeShape, value, onlyTrueObject); }
bool Cell::Tag::Check(TypeItem& fit, TypeTag value) const { return CheckValue(fit, typeTag, value, onlyTrueObject); }

// Follows the same rule as CheckValue, but lets the item answer for its tags, since it may carry
// several.
bool Cell::Tag::Check(TypeItem& fit, const objects::Item& item) const {
    if (typeTag == TypeTag::None || item.CheckTypeTag(typeTag)) return true;
    if (onlyTrueObject) return false;
    fit = TypeItem::True;
    return true;
}

void Cell::Initialize(engine::Ref<EventObject> eventObject, int idCell, bool isPlaySound) {
    _eventObject = eventObject;
    _id = idCell;
    _isPlaySound = isPlaySound;
    // Until this runs the cell has no collider reference, and the methods that use one skip that
    // step.
    _collirer = GetComponent<engine::Collider>();
    if (_collirer) _collirer->SetEnabled(true);
}

void Cell::SwitchCollider(bool isActive) {
    engine::Log::Message(std::string("CELL SWITCH ") + (isActive ? "True" : "False"));
    if (_collirer) _collirer->SetEnabled(isActive);
}

bool Cell::CheckItem(engine::Ref<objects::Item> item) {
    if (!item) return false;
    // These early refusals return before the stored fit is written, so the rating from the
    // previous check is kept.
    if (_isOnlyForCharacter || item->ItemType() == shelf::ShelfItemType::Transport) return false;
    if (_isOffReplace && _item && _item != item) return false;
    // A refusal after this point leaves the fit at False: a refused item never reports as filled.
    TypeItem fit = TypeItem::Perfect;
    engine::Vector2 size = item->GetSize();
    // A size equal to the maximum is accepted. The chain stops at the first refusal, and the fit
    // gathered so far is then dropped.
    bool accepted = size.x <= _maxSize.x && size.y <= _maxSize.y && _color.Check(fit, item->GetTypeColor()) &&
                    _shape.Check(fit, item->GetTypeShape()) &&
                    (item->IsHaveLotTags() ? _tag.Check(fit, *item) : _tag.Check(fit, item->GetTypeTag()));
    _typeItem = accepted ? fit : TypeItem::False;
    return accepted;
}

void Cell::SetItem(engine::Ref<objects::Item> item, bool isStart, bool isAnimated) {
    if (!item || _isOnlyForCharacter) return;
    // With replacing switched off, an occupied cell ignores even its own item again, except at the
    // start.
    if (_item && _isOffReplace && !isStart) return;
    item->StopPendingMoves();
    // The old item is thrown before the new one is stored, so a ClearCell made during the throw
    // cannot wipe out the newcomer.
    if (!isStart && _item && _item != item) _item->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
    _item = item;
    _currentMass = item->GetMass();
    if (!_ignoreItemSave) item->GetItemSave()->SaveCell(IdForSave);
    // Both branches end in OnSetItem; the attracting one gets there after the item has been moved.
    if (_attractObject)
        SetItemPosition(item, isStart, isAnimated);
    else
        OnSetItem(isStart);
}

void Cell::SetItemOnStart(engine::Ref<objects::Item> item) {
    if (_ignoreItemSave) return;
    // Only remembers the item; CheckStartingItem does the placing and reporting.
    _item = item;
}

void Cell::SetItemPosition(engine::Ref<objects::Item> item, bool isStart, bool isAnimated) {
    item->transform().SetParent(transform(), true);
    engine::Vector3 target{0, 0, 0};
    if (_typePosition == TypePosition::Up) {
        // Drops the item by its full sprite height in units: 200 pixels at 100 pixels per unit
        // gives a target y of -2.
        if (auto sprite = item->GetSprite()) target.y = -(sprite->GetRect().height / sprite->PixelsPerUnit());
    }
    float rotation = transform().EulerAngles().z;
    engine::Ref<Cell> self(this);
    if (isAnimated) {
        // An earlier placement still under way is dropped, along with its pending layer change and
        // report.
        _seq.Kill();
        _seq = engine::Tweens::CreateSequence();
        _seq.Insert(0, engine::Tweens::MoveLocal(item->transform(), target, 0.3f));
        _seq.Insert(0, engine::Tweens::Rotate(item->transform(), rotation, 0.3f));
        // The layer and the report wait until the move ends at 0.3 seconds, by which time the cell
        // or the item may be gone.
        _seq.InsertCallback(0.3f, [self, item, isStart] {
            if (!self || !item) return;
            item->ChangeLayer(self->_layer);
            self->OnSetItem(isStart);
        });
        _seq.SetTarget(object());
        return;
    }
    item->transform().SetLocalPosition(target);
    item->transform().SetEulerAngles({0, 0, rotation});
    item->ChangeLayer(_layer);
    OnSetItem(isStart);
}

void Cell::OnSetItem(bool isStart) {
    // A fit of False matches neither line, so an item that failed its check is not reported as
    // filling the cell.
    if (_typeItem == TypeItem::True) Report(TypeCellStatus::FilledFalse, isStart);
    if (_typeItem == TypeItem::Perfect) Report(TypeCellStatus::FilledTrue, isStart);
}

void Cell::Report(TypeCellStatus status, bool isStart) {
    if (_eventObject) _eventObject->ReportStatus(engine::Ref<Cell>(this), status, isStart);
}

void Cell::SetCharacter(engine::Ref<objects::CharacterDrag> character, int mass, bool isStart) {
    _currentMass = mass;
    // The report goes out before _character is assigned, so during it the cell still holds its
    // previous value.
    Report(TypeCellStatus::FilledFalse, isStart);
    // Stays off while the character is here; ClearCell switches it on again.
    if (_collirer) _collirer->SetEnabled(false);
    _character = character;
    auto cast = character ? character->GetCharacter() : engine::Ref<objects::Character>{};
    if (!cast) return;
    cast->SaveCell(IdForSave);
    // Arms and hat are thrown only when a character arrives in play, so one restored at the start
    // keeps what it has.
    if (_throwItemsForCharacters && !isStart) {
        cast->ThrowArms();
        cast->ThrowHat();
    }
}

void Cell::ClearCell(engine::Ref<objects::Item> item) {
    // An empty reference clears whatever the cell holds. An item that has already been replaced is
    // ignored, so its late call cannot empty the cell under its successor.
    if (item && item != _item) return;
    // Stops a placement in progress, whose callback would otherwise report the cell filled after
    // it was reported empty.
    _seq.Kill();
    if (_collirer) _collirer->SetEnabled(true);
    // Reported while _item is still set, so a listener is called before the item is dropped.
    Report(TypeCellStatus::Empty, false);
    _currentMass = 0;
    _item = {};
}

void Cell::ClearCell(engine::Ref<objects::CharacterDrag> character) {
    // The same guard as for items, but against _character; a held item is left alone.
    if (character && character != _character) return;
    _seq.Kill();
    if (_collirer) _collirer->SetEnabled(true);
    Report(TypeCellStatus::Empty, false);
    _currentMass = 0;
    _character = {};
}

void Cell::ThrowAwayCurrentItem() {
    if (!_item) return;
    auto item = _item;
    // Cleared before the throw, so a ClearCell for this item during it returns at its guard. This
    // method itself reports no status.
    _item = {};
    item->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
}

void Cell::SetLayer(int layer) {
    _layer = layer;
    if (_item) _item->ChangeLayer(layer);
}

engine::Vector2 Cell::GetPosition() const {
    engine::Vector3 p = transform().Position();
    // A cell without a collider gives its transform's position alone.
    engine::Vector2 offset = _collirer ? _collirer->Offset() : engine::Vector2{};
    return {p.x + offset.x, p.y + offset.y};
}

void Cell::UpdateItemToZeroPosition() {
    if (!_item) return;
    engine::Vector3 p = _item->transform().LocalPosition();
    // Only x is centred, because y may hold the offset of an Up placement.
    _item->transform().SetLocalPosition({0, p.y, p.z});
}

void Cell::EnterObject() {
    if (_eventObject) _eventObject->EnterObject(engine::Ref<Cell>(this));
}

void Cell::ExitObject() {
    if (_eventObject) _eventObject->ExitObject(engine::Ref<Cell>(this));
}

void Cell::CheckStartingItem() {
    if (!_item || _item->IsInShelf()) return;
    auto item = _item;
    // The cell is saved here whatever _ignoreItemSave says, as that flag is read only in SetItem
    // and SetItemOnStart.
    item->GetItemSave()->SaveCell(IdForSave);
    item->SetCell(engine::Ref<Cell>(this));
    // The result is not used: an item refused for its size or criteria is still set, but its fit
    // of False keeps it from being reported.
    CheckItem(item);
    SetItem(item, true, false);
    item->GetItemSave()->SaveCell(IdForSave);
}

void Cell::CheckStartingCharacter() {
    if (!_character) return;
    auto cast = _character->GetCharacter();
    // A holder without a character counts with a mass of 0.
    SetCharacter(_character, cast ? cast->GetMass() : 0, true);
}

engine::Task<> Cell::SetStartingCharacter() {
    if (!_character) co_return;
    auto character = _character;
    // The name is built once and used for both calls, so the two match. The hierarchy path in it
    // tells cells apart.
    const std::string process = "Cell.SetStartingCharacter-" + transform().HierarchyPath();
    auto lifeTime = frame::AllServices::Container().Single<frame::ISceneLifeTimeController>();
    if (lifeTime) lifeTime->RegisterInitializable(process);
    // A character that disappears also ends the wait, otherwise the registered process would stay
    // open.
    auto initialized = [character] { return !character || character->IsInitialized(); };
    co_await engine::WaitUntil(initialized);
    co_await engine::DelayFrames(5);
    // Unregistered before the character is tested, so the early return below cannot skip it.
    if (lifeTime) lifeTime->UnRegisterInitializable(process);
    if (!character) co_return;
    character->SetCell(engine::Ref<Cell>(this));
    character->ChangeToCellState(0, _isS);
    // Called with isStart true, so the character's arms and hat are not thrown.
    SetCharacter(character, objects::CharacterDrag::kCellMass, true);
}

// Ends a placement still running, so its callback does not outlast the cell.
void Cell::OnDestroy() { _seq.Kill(); }

}  // namespace world
