#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "objects/IItemVisual.h"

namespace objects {

// An item drawn by a skeleton animation.
class ItemSkeleton : public IItemVisual {
public:
    ItemSkeleton() { _onChangeLayer.Add([](int) {}); }
    explicit ItemSkeleton(engine::Ref<engine::Skeleton> animation) : ItemSkeleton() { SetAnimation(animation); }

    engine::Event<int>& OnChangeLayer() override { return _onChangeLayer; }
    // Without a renderer nothing changes and no listener hears of it.
    void ChangeLayer(int layer) override;
    void SetAnimation(engine::Ref<engine::Skeleton> animation) { _meshRenderer = animation; }

private:
    engine::Event<int> _onChangeLayer;
    engine::Ref<engine::Skeleton> _meshRenderer;
};

}  // namespace objects
