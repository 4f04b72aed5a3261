/*
 * Sets the skeleton's draw order before telling the listeners, so they hear of a finished change.
 */
#include "objects/ItemSkeleton.h"

#include "engine/core/Log.h"

namespace objects {

void ItemSkeleton::ChangeLayer(int layer) {
    if (!_meshRenderer) {
        engine::Log::Error("_meshRenderer is null");
        return;
    }
    _meshRenderer->SetSortingOrder(layer);
    _onChangeLayer.Invoke(layer);
}

}  // namespace objects
