#pragma once
#include "engine/scene/Reflect.h"
#include "world/EventObject.h"

namespace soak {

// A prop of no room: its cells only report, and it counts the completions it hears.
class SoakProp : public world::EventObject {
    ENGINE_REFLECT(SoakProp);

public:
    int Completions() const { return _completions; }

    void Initialize() override {}
    void EnterObject(engine::Ref<world::Cell>) override {}
    void ExitObject(engine::Ref<world::Cell>) override {}
    void SetObjectInCell(engine::Ref<world::Cell>, bool, bool) override {}
    void ClearCell(engine::Ref<world::Cell>) override {}
    void EventComlete() override { ++_completions; }

private:
    int _completions = 0;
};

}  // namespace soak
