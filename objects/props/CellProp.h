#pragma once
#include "engine/scene/Reflect.h"
#include "world/EventObject.h"

namespace objects::props {

// A prop over cells that reacts only to the reports it overrides; the others do nothing.
class CellProp : public world::EventObject {
    ENGINE_REFLECT(CellProp);

public:
    void Initialize() override {}
    void EnterObject(engine::Ref<world::Cell>) override {}
    void ExitObject(engine::Ref<world::Cell>) override {}
    void SetObjectInCell(engine::Ref<world::Cell>, bool, bool) override {}
    void ClearCell(engine::Ref<world::Cell>) override {}
    void EventComlete() override {}
};

}  // namespace objects::props
