#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "toolkit/events/GameEvent.h"
#include "world/Cell.h"
#include "world/MiniGame.h"
#include "world/TypeCellStatus.h"
#include "world/TypeColor.h"

namespace world {

// The base of every prop that owns cells: binds them when it starts, keeps the last status each
// cell reported and hands every report to the prop; when every cell holds a perfect fit the prop
// hears EventComlete (again on every further perfect report: props guard where it matters).
class EventObject : public engine::Component {
    ENGINE_REFLECT(EventObject);

public:
    virtual void Initialize() = 0;
    virtual void EnterObject(engine::Ref<Cell> cell) = 0;
    virtual void ExitObject(engine::Ref<Cell> cell) = 0;
    virtual void SetObjectInCell(engine::Ref<Cell> cell, bool isTrueItem, bool isStart) = 0;
    virtual void ClearCell(engine::Ref<Cell> cell) = 0;
    virtual void EventComlete() = 0;

    engine::Ref<Cell> GetCell(int id) const;
    int GetCellsLength() const { return static_cast<int>(_cells.size()); }
    void ReportStatus(engine::Ref<Cell> cell, TypeCellStatus typeCellStatus, bool isStart);
    bool CheckCellsStatus() const;
    TypeCellStatus GetCellStatus(engine::Ref<Cell> cell) const;
    int CheckFilledCells() const;
    std::vector<engine::Transform> GetCellParents() const;
    bool HasCellWithColor(TypeColor color, engine::Ref<Cell>& cell) const;
    void InvokeFireworksEvent();
    engine::Ref<MiniGame> GetMiniGame() const { return _miniGame; }

    void Start() override;

protected:
    std::vector<engine::Ref<Cell>> _cells;
    bool _isPlaySound = false;
    std::shared_ptr<toolkit::GameEvent> _specialEvent;
    engine::Ref<MiniGame> _miniGame;

private:
    TypeCellStatus* Find(engine::Ref<Cell> cell);

    std::vector<std::pair<engine::Ref<Cell>, TypeCellStatus>> _cellStatuses;
};

}  // namespace world
