#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiSkeletonGraphic.h"

namespace shelf {

// The animated button that opens and closes the tray.
class SkeletonShelfButton : public engine::Component {
    ENGINE_REFLECT(SkeletonShelfButton);

public:
    engine::Ref<engine::UiSkeletonGraphic> _skeletonGraphic;

    void OpenShelf();
    void CloseShelf();
    void Start() override;

private:
    void SetLoop(int track, const char* animation);
};

}  // namespace shelf
