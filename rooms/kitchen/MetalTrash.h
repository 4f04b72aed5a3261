#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "objects/props/CellProp.h"
#include "world/ITrash.h"

namespace objects {
class Item;
}

namespace kitchen {

// The kitchen's metal bin: its lid opens while something hovers and shuts 2 s later; what is
// let go into it sinks in and comes back elsewhere (or goes to the shelf). A cup thrown in
// makes the milkshake machine refill the cabinets; a dish leaves no fresh dish behind.
class MetalTrash : public objects::props::CellProp, public world::ITrash {
    ENGINE_REFLECT(MetalTrash);

public:
    static constexpr float kLidTime = 0.3f;
    static constexpr float kAutoClose = 2.0f;
    static constexpr float kTimeAnim = 1.0f;

    void Initialize() override;
    void EnterObject(engine::Ref<world::Cell> cell) override;
    void ExitObject(engine::Ref<world::Cell> cell) override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    bool IsOpen() const { return _isOpen; }
    int Swallowing() const { return static_cast<int>(_destroyItems.size()); }

    // Editor values.
    engine::Transform _lid;
    engine::Transform _openTransform;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::AudioSource> audioSource;

private:
    void Open();
    void Close();
    engine::Routine WaitClose();
    engine::Routine Swallow(engine::Ref<objects::Item> item);
    int BinLayer() const { return _spriteRenderer ? _spriteRenderer->SortingOrder() : 0; }

    engine::Vector3 _startPositionLid;
    engine::RoutineHandle _waitClose;
    bool _isOpen = false;
    std::vector<engine::Ref<objects::Item>> _destroyItems;
};

}  // namespace kitchen
