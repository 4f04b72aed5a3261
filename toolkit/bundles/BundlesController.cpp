/*
 * Registers the asset type and its two fields under the given names; it adds no behaviour.
 */
#include "toolkit/bundles/BundlesController.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(BundlesController, "EngineUtils.BundlesController") {
    t.Field("scenesAsSeperateBundles", &BundlesController::scenesAsSeperateBundles);
    t.Field("productName", &BundlesController::productName);
}

}  // namespace toolkit
