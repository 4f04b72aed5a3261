/*
 * Swaps a vehicle between two objects, this draggable entry and a placed vehicle made from a
 * template. Initialize makes the vehicle hidden and listens for the end of a drag and for a pull
 * on the vehicle. A drop saves the entry in the tray or starts SetTransport, which slides it to
 * the floor line, shows the vehicle there and hides the entry; a pull swaps them back. The item
 * stays blocked while it slides, and CancelPlacement ends a slide before another move takes over.
 */
#include "shelf/TransportInShelf.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Compose.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"
#include "shelf/ShadowToggler.h"
#include "shelf/ShelfItemTransport.h"
#include "world/Cell.h"
#include "world/ClickController.h"
#include "world/ITrash.h"
#include "world/ItemController.h"
#include "world/Level.h"
#include "world/PoofEffect.h"

namespace shelf {

ENGINE_REGISTER(TransportInShelf, "Gameplay.UI.BottomShelf.TransportInShelf") {
    t.Base<ItemInShelf>();
    t.Field("_itemTransport", &TransportInShelf::_itemTransport);
    t.Field("_createdTransport", &TransportInShelf::_createdTransport);
}

namespace {
// The fallback serves when there is no level or the level has no item parent.
engine::Transform RoomItemParent(engine::Transform fallback) {
    auto level = world::Level::Instance();
    return level && level->ItemParent() ? level->ItemParent() : fallback;
}
}  // namespace

void TransportInShelf::Start() { Initialize(); }

void TransportInShelf::Initialize() {
    if (_isInitialized) return;
    // Start, ApplyToShelf, SetTransport and ThrowRandomPlace can each get here first, so the flag
    // goes up before the work; a second run would add the handlers twice.
    _isInitialized = true;
    if (!_item) _item = GetComponent<objects::Item>();
    _sceneLifeTimeController = frame::AllServices::Container().Single<frame::ISceneLifeTimeController>();
    if (_sceneLifeTimeController) _sceneLifeTimeController->RegisterDisposable(engine::Ref<frame::IDisposableObjectOnScene>(this));
    if (!_createdTransport) {
        engine::Object made = _itemTransport.Instantiate(RoomItemParent(transform().Parent()));
        if (made) {
            made.SetActive(false);
            _createdTransport = made.GetComponent<ShelfItemTransport>();
            // A template without the component is logged and destroyed. The entry then goes on
            // without a vehicle, using the fallback scale 1.3 and floor height 5.17.
            if (!_createdTransport) {
                engine::Log::Error("TransportInShelf: " + _itemTransport.path + " has no ShelfItemTransport");
                engine::Object::Destroy(made);
            }
        } else {
            engine::Log::Error("TransportInShelf: no placed vehicle for " + object().Name());
        }
    } else {
        // A vehicle assigned beforehand stands for the entry, which therefore starts hidden.
        object().SetActive(false);
    }
    if (_createdTransport) _pullOutToken = _createdTransport->OnPullOut().Add([this] { OnPullOut(); }, this);
    if (_item) {
        _dragHandler = _item->Drag();
        if (_dragHandler) _dropToken = _dragHandler->DragEnded().Add([this](world::ICustomDragHandler& h) { OnDrop(h); }, this);
    }
}

void TransportInShelf::OnDestroy() {
    CancelPlacement();
    // Both handlers capture this entry, so they are taken off before it goes.
    if (_createdTransport && _pullOutToken) _createdTransport->OnPullOut().Remove(_pullOutToken);
    if (_dragHandler && _dropToken) _dragHandler->DragEnded().Remove(_dropToken);
    _pullOutToken = _dropToken = 0;
    // The item entry's own steps too: its slot must not outlive it.
    ItemInShelf::OnDestroy();
}

bool TransportInShelf::TransportInScene() const { return _createdTransport && _createdTransport->object().ActiveSelf(); }

engine::Ref<world::Cell> TransportInShelf::TransportCellInScene() const {
    return _createdTransport ? _createdTransport->Cell() : engine::Ref<world::Cell>();
}

void TransportInShelf::SetDefaultPosition() {
    if (_createdTransport) transform().SetPosition(_createdTransport->transform().Position());
}

void TransportInShelf::ApplyToShelf() {
    ItemInShelf::ApplyToShelf();
    Initialize();
}

engine::Vector3 TransportInShelf::FloorTarget() const {
    // Keeps x and z and takes the negated blocked height as y: without a vehicle, an entry at (2,
    // 3, 0) gets (2, -5.17, 0).
    engine::Vector3 p = transform().Position();
    float blocked = _createdTransport ? _createdTransport->BlockedPositionY() : 5.17f;
    return {p.x, -blocked, p.z};
}

void TransportInShelf::HideShelfItem() {
    // Without a vehicle to stand in for it the entry stays in the room as it is.
    if (!_createdTransport) return;
    // A fall, nudge or throw still pending would show the entry again beside its vehicle.
    if (_item) _item->StopPendingMoves();
    object().SetActive(false);
}

void TransportInShelf::CancelPlacement() {
    // Cancelling the token sends a waiting SetTransport into its cancelled branch, while the kill
    // ends a throw out of the tray. With neither running this does nothing.
    if (_hasTokenSource) _tokenSource.Cancel();
    _hasTokenSource = false;
    _throwSequence.Kill();
}

void TransportInShelf::OnDrop(world::ICustomDragHandler&) {
    if (!_item) return;
    auto shelf = BottomShelf::Instance();
    // Only an open tray takes the drop, and only near the bottom of the screen; the vehicle is
    // hidden so that the entry alone stands for the item.
    if (shelf && shelf->IsOpened() && GameplayExtensions::IsOnBottomScreen(transform())) {
        if (_createdTransport) _createdTransport->object().SetActive(false);
        _item->GetItemSave()->SaveInShelf();
        return;
    }
    // A vehicle dropped onto a bin is the bin's.
    if (auto cell = _item->GetValidClosestCell()) {
        engine::Transform parent = cell->transform().Parent();
        if (parent && parent.object().GetComponent<world::ITrash>()) return;
    }
    engine::Forget(SetTransport(true));
}

engine::Task<> TransportInShelf::SetTransport(bool withAnimation) {
    if (!_item || _item->IsInShelf()) co_return;
    Initialize();
    auto item = _item;
    // An earlier placement gives way first, so its unblocking cannot undo this one's block.
    CancelPlacement();
    item->SetIsBlocked(true);
    // Tweens already running on this transform would compete with the scale and move below.
    engine::Tweens::Kill(transform());
    const engine::Vector3 target = FloorTarget();
    const float scale = _createdTransport ? _createdTransport->MultiplierScaleTransport() : 1.3f;
    if (!withAnimation) {
        transform().SetLocalScale({scale, scale, scale});
        transform().SetPosition(target);
        item->SetIsBlocked(false);
    } else {
        _tokenSource = engine::CancellationTokenSource();
        _hasTokenSource = true;
        engine::CancellationToken token = _tokenSource.Token();
        // Both tweens run side by side for 0.2 seconds, and the task resumes when both have ended
        // or the token is cancelled.
        auto grow = engine::Tweens::Scale(transform(), engine::Vector3{scale, scale, scale}, kPlaceDuration);
        auto slide = engine::Tweens::Move(transform(), target, kPlaceDuration);
        auto grown = engine::AwaitTween(grow, token);
        auto slid = engine::AwaitTween(slide, token);
        bool cancelled = false;
        try {
            co_await engine::WhenAll(grown, slid);
        } catch (const engine::OperationCanceled&) {
            cancelled = true;
        }
        // A cancelled placement leaves before the vehicle is shown or a position is saved. It does
        // not touch _hasTokenSource, which CancelPlacement clears.
        if (cancelled) {
            grow.Kill();
            slide.Kill();
            if (item) item->SetIsBlocked(false);
            co_return;
        }
        _hasTokenSource = false;
        if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(item));
        item->SetIsBlocked(false);
    }
    if (_createdTransport) {
        // Moved before it is switched on, so it does not appear at its former place.
        _createdTransport->transform().SetPosition(target);
        _createdTransport->object().SetActive(true);
    }
    item->Initialize(true);
    if (item->GetCharacter()) item->AttachToCharacter();
    else item->ThrowAway(0, objects::TypeForceDirection::Random, true);
    // Comes after ThrowAway because hiding also stops the item's pending moves, which could
    // otherwise carry the entry away from the target set next.
    HideShelfItem();
    // Hidden where its vehicle stands, so its record is the vehicle's place.
    transform().SetPosition(target);
    item->GetItemSave()->SaveLocalPosition(transform().LocalPosition());
}

void TransportInShelf::ThrowRandomPlace() {
    // The reverse of SetTransport's guard: only an item lying in the tray can be thrown out.
    if (!_item || !_item->IsInShelf()) return;
    if (auto shadow = Shadow()) shadow->HideShadow();
    if (!_createdTransport) Initialize();
    auto item = _item;
    item->SetIsBlocked(true);
    item->SetIsInShelf(false);
    item->FromShelf = false;
    // Target and start are read while the entry still has its tray parent, before the steps below
    // change its parent and scale.
    const engine::Vector3 target = FloorTarget();
    const engine::Vector3 start = transform().Position();
    transform().SetParent(RoomItemParent(transform().Parent()), true);
    // Starts from nothing, so the entry grows to its full room scale during the flight.
    transform().SetLocalScale({0, 0, 0});
    const float scale = _createdTransport ? _createdTransport->MultiplierScaleTransport() : 1.3f;
    _throwSequence.Kill();
    _throwSequence = engine::Tweens::CreateSequence();
    // Both tweens are inserted at time 0, so the throw lasts 0.2 seconds and not 0.4.
    _throwSequence.Insert(0, engine::Tweens::Scale(transform(), engine::Vector3{scale, scale, scale}, kPlaceDuration));
    _throwSequence.Insert(0, engine::Tweens::Move(transform(), target, kPlaceDuration));
    if (auto items = world::ItemController::Instance())
        if (auto poof = items->GetPoofEffect()) poof->transform().SetPosition(start);
    // The completion can come after the entry is gone, so it holds a reference that it tests
    // first.
    engine::Ref<TransportInShelf> self(this);
    _throwSequence.OnComplete([self, target] {
        if (!self) return;
        // Without a vehicle HideShelfItem leaves the entry visible, and the position is still
        // saved and the item unblocked.
        auto placed = self->_createdTransport;
        if (placed) placed->transform().SetPosition(target);
        self->HideShelfItem();
        if (placed) {
            // The entry takes the vehicle's place before its local position is saved, since the
            // record is read from the entry.
            self->transform().SetPosition(placed->transform().Position());
            placed->object().SetActive(true);
        }
        if (auto shelfItem = self->_item) {
            shelfItem->GetItemSave()->SaveLocalPosition(self->transform().LocalPosition());
            shelfItem->SetIsBlocked(false);
        }
    });
    _throwSequence.SetTarget(object());
}

bool TransportInShelf::MoveToShelf() {
    if (!_createdTransport) return false;
    // Stopped before the flight starts: a stopped placement unblocks the item, the flight blocks it.
    CancelPlacement();
    // The vehicle is prepared and the entry shown only after the base class accepts the move, so a
    // refusal leaves the vehicle as it was.
    if (!ItemInShelf::MoveToShelf()) return false;
    _createdTransport->PrepareToShelf();
    object().SetActive(true);
    return true;
}

void TransportInShelf::OnPullOut() {
    // The entry goes to the vehicle's place and takes over the drag before the two are swapped, so
    // the pull carries on from where the vehicle stood.
    SetDefaultPosition();
    if (auto router = world::ClickController::Instance())
        if (_item) router->SetDraggableObject(_item->Drag());
    object().SetActive(true);
    if (_createdTransport) _createdTransport->object().SetActive(false);
}

engine::Task<> TransportInShelf::DisposeAsync() {
    // The vehicle may have moved since its placement was saved, so its present place is written.
    // With no vehicle in the room the existing record stays.
    if (TransportInScene() && _item) _item->GetItemSave()->SaveLocalPosition(_createdTransport->transform().LocalPosition());
    co_return;
}

}  // namespace shelf
