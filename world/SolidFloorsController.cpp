/*
 * Hands out floors from a stack and creates one when the stack has none to give. GetSolidFloor and
 * ReturnSolidFloor keep each floor's _inPool flag in step with its place in the stack. Initialize
 * must run before Instance can find this pool.
 */
#include "world/SolidFloorsController.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(SolidFloorsController, "Sandbox.Gameplay.SolidFloorsController") {
    t.Field("_solidFloorTemplate", &SolidFloorsController::_solidFloorTemplate);
    t.Field("_parentForFloors", &SolidFloorsController::_parentForFloors);
}

engine::Ref<SolidFloor> SolidFloorsController::GetSolidFloor() {
    engine::Ref<SolidFloor> floor;
    // Pooled floors may have been destroyed meanwhile, so dead references are discarded until a
    // live one turns up.
    while (!_solidFloors.empty() && !floor) {
        floor = _solidFloors.back();
        _solidFloors.pop_back();
    }
    if (!floor) {
        engine::Transform parent = _parentForFloors ? _parentForFloors : transform();
        engine::Object made;
        if (_solidFloorTemplate.IsSet()) made = _solidFloorTemplate.Instantiate(parent);
        if (!made) {
            // A room without a floor template still lands its objects on a plain solid strip.
            made = engine::Object::Create("SolidFloor", parent);
            made.AddComponent<engine::BoxCollider>()->SetSize({3, 0.2f});
        }
        floor = made.GetComponent<SolidFloor>();
        if (!floor) floor = made.AddComponent<SolidFloor>();
    }
    floor->_inPool = false;
    floor->object().SetActive(true);
    return floor;
}

void SolidFloorsController::ReturnSolidFloor(engine::Ref<SolidFloor> solidFloor) {
    // Without the flag check, a floor returned twice would be stacked twice and could be given to
    // two users.
    if (!solidFloor || solidFloor->_inPool) return;
    // A reused floor thus starts with its full lifetime.
    solidFloor->ResetTimer();
    solidFloor->_inPool = true;
    solidFloor->object().SetActive(false);
    _solidFloors.push_back(solidFloor);
}

}  // namespace world
