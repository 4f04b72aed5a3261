/*
 * Binds a prop's cells at start, then keeps one status per cell and turns each report into calls
 * on the prop's virtual hooks. A report enters through ReportStatus: an empty one goes to
 * ClearCell, any other to SetObjectInCell and then, if every recorded status is FilledTrue, to
 * EventComlete. Statuses are looked up by cell, so their order need not match that of _cells.
 */
#include "world/EventObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Task.h"
#include "objects/Item.h"

namespace world {

ENGINE_REGISTER(EventObject, "Sandbox.Gameplay.EventObject") {
    t.Field("_cells", &EventObject::_cells);
    t.Field("_isPlaySound", &EventObject::_isPlaySound);
    t.Field("_specialEvent", &EventObject::_specialEvent);
    t.Field("_miniGame", &EventObject::_miniGame);
}

void EventObject::Start() {
    engine::Ref<EventObject> self(this);
    // All cells are bound and recorded as Empty before the items and the prop are initialized. A
    // report that arrives in those later steps then meets a full table, and one filled cell cannot
    // pass for a finished prop.
    for (size_t i = 0; i < _cells.size(); ++i) {
        // A null slot is skipped but still uses up its index, so the other cells keep their
        // positions as ids.
        if (!_cells[i]) continue;
        _cells[i]->Initialize(self, static_cast<int>(i), _isPlaySound);
        if (auto* status = Find(_cells[i]))
            *status = TypeCellStatus::Empty;
        else
            _cellStatuses.emplace_back(_cells[i], TypeCellStatus::Empty);
    }
    for (auto& cell : _cells)
        if (cell && cell->GetItem()) cell->GetItem()->Initialize(true);
    Initialize();
    for (auto& cell : _cells) {
        if (!cell) continue;
        cell->CheckStartingItem();
        // The task is started and not awaited, so the check below may run before it has finished.
        engine::Forget(cell->SetStartingCharacter());
        cell->CheckStartingCharacter();
    }
}

engine::Ref<Cell> EventObject::GetCell(int id) const {
    if (id < 0 || id >= GetCellsLength()) return {};
    return _cells[static_cast<size_t>(id)];
}

TypeCellStatus* EventObject::Find(engine::Ref<Cell> cell) {
    // The pointer leads into the vector and holds only until the next emplace_back; use it at
    // once.
    for (auto& [c, status] : _cellStatuses)
        if (c == cell) return &status;
    return nullptr;
}

void EventObject::ReportStatus(engine::Ref<Cell> cell, TypeCellStatus typeCellStatus, bool isStart) {
    if (auto* status = Find(cell))
        *status = typeCellStatus;
    else
        _cellStatuses.emplace_back(cell, typeCellStatus);
    if (typeCellStatus == TypeCellStatus::Empty) {
        ClearCell(cell);
        return;
    }
    // The prop hears about the object before it can hear EventComlete.
    SetObjectInCell(cell, typeCellStatus == TypeCellStatus::FilledTrue, isStart);
    if (CheckCellsStatus()) EventComlete();
}

bool EventObject::CheckCellsStatus() const {
    // With three cells, two FilledTrue and one Empty give false.
    return std::all_of(_cellStatuses.begin(), _cellStatuses.end(),
                       [](const auto& entry) { return entry.second == TypeCellStatus::FilledTrue; });
}

TypeCellStatus EventObject::GetCellStatus(engine::Ref<Cell> cell) const {
    for (const auto& [c, status] : _cellStatuses)
        if (c == cell) return status;
    // A cell that has no record counts as Empty.
    return TypeCellStatus::Empty;
}

int EventObject::CheckFilledCells() const {
    return static_cast<int>(std::count_if(_cellStatuses.begin(), _cellStatuses.end(),
                                          [](const auto& entry) { return entry.second == TypeCellStatus::FilledTrue; }));
}

std::vector<engine::Transform> EventObject::GetCellParents() const {
    std::vector<engine::Transform> parents;
    // A null cell adds a default transform, so the result has the same indexes as _cells.
    for (const auto& cell : _cells) parents.push_back(cell ? cell->transform().Parent() : engine::Transform{});
    return parents;
}

bool EventObject::HasCellWithColor(TypeColor color, engine::Ref<Cell>& cell) const {
    for (const auto& c : _cells) {
        if (c && c->GetColor() == color) {
            cell = c;
            return true;
        }
    }
    // The output is reset on failure, so the caller is not left with an earlier cell.
    cell = {};
    return false;
}

void EventObject::InvokeFireworksEvent() {
    if (_specialEvent) _specialEvent->Invoke();
}

}  // namespace world
