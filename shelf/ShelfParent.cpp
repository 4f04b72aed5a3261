/*
 * Registers the slot component under its scene type name, with no reflected fields or methods.
 */
#include "shelf/ShelfParent.h"

#include "engine/scene/Reflection.h"
#include "shelf/ObjectInShelf.h"
#include "world/BaseInteractable.h"

namespace shelf {

ENGINE_REGISTER(ShelfParent, "Gameplay.UI.BottomShelf.ShelfParent") {}

}  // namespace shelf
