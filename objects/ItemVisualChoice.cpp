/*
 * Picks an item's visual from the components on its object or below it, a skeleton winning over a
 * sprite. The result is never null: with no object or no renderer it is an ItemSprite that draws
 * nothing.
 */
#include "objects/ItemVisualChoice.h"

#include "engine/anim/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/ItemSkeleton.h"
#include "objects/ItemSprite.h"

namespace objects {

std::unique_ptr<IItemVisual> ChooseItemVisual(engine::Object item) {
    if (!item) return std::make_unique<ItemSprite>();
    auto skeleton = item.GetComponent<engine::Skeleton>();
    if (!skeleton) skeleton = item.GetComponentInChildren<engine::Skeleton>(true);
    if (skeleton) return std::make_unique<ItemSkeleton>(skeleton);
    auto renderer = item.GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = item.GetComponentInChildren<engine::SpriteRenderer>(true);
    return std::make_unique<ItemSprite>(renderer);
}

int VisualLayer(const IItemVisual& visual, int layer) {
    // Example: order 5 becomes 6 for a skeleton and stays 5 otherwise.
    return dynamic_cast<const ItemSkeleton*>(&visual) ? layer + 1 : layer;
}

}  // namespace objects
