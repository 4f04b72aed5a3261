#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "world/SolidFloor.h"

namespace world {

// The room's pool of temporary floors, last in first out.
class SolidFloorsController : public engine::Component {
    ENGINE_REFLECT(SolidFloorsController);

public:
    static engine::Ref<SolidFloorsController> Instance() { return s_instance; }

    engine::TemplateRef _solidFloorTemplate;
    engine::Transform _parentForFloors;

    void Initialize() { s_instance = engine::Ref<SolidFloorsController>(this); }
    engine::Ref<SolidFloor> GetSolidFloor();
    // A floor already in the pool stays there once: several paths may release the same floor.
    void ReturnSolidFloor(engine::Ref<SolidFloor> solidFloor);
    size_t PooledCount() const { return _solidFloors.size(); }
    const std::vector<engine::Ref<SolidFloor>>& Pooled() const { return _solidFloors; }

private:
    static inline engine::Ref<SolidFloorsController> s_instance;
    std::vector<engine::Ref<SolidFloor>> _solidFloors;
};

}  // namespace world
