#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "objects/props/CellProp.h"

namespace objects {
class Item;
}

namespace kitchen {

class Dishes;

// The sink: a dish dropped into its cell sinks into the water, steam rises, and it comes back
// clean and empty onto the drying rack; anything else comes back unchanged and is thrown out.
// One wash at a time.
class KitchenSink : public objects::props::CellProp {
    ENGINE_REFLECT(KitchenSink);

public:
    static constexpr int kFirstRackLayer = 900;
    static constexpr int kRackLayerStep = 3;
    static constexpr int kWashLayer = 13;

    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    bool IsClearProcess() const { return _isClearProcess; }
    int LayerAfterCleaning() const { return _layerAfterCleaning; }

    // Editor values.
    int _layerAfterCleaning = kFirstRackLayer;
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    engine::TemplateRef _shineEffect;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AssetRef<engine::AudioClip> _soundAction, _soundUpObgect;

private:
    engine::Routine Wash();
    float Play(int track, const char* animation);
    int SinkLayer() const;

    engine::Ref<objects::Item> _currentItem;
    engine::Ref<world::Cell> _currentCell;
    engine::Ref<Dishes> _currentDishes;
    bool _isClearProcess = false;
};

}  // namespace kitchen
